# Places the shipped data beside the executable; a checkout without data/ builds all the same.
if(EXISTS "${SOURCE}")
    file(COPY "${SOURCE}/" DESTINATION "${DESTINATION}")
endif()
