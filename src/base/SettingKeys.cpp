/*
 * Implements SettingKey's typed reads and writes by choosing, at compile time, the store's bool,
 * int, double or text accessor. It instantiates the template for those four types only. It also
 * builds the per-book keys, whose names and defaults depend on the book number.
 */
#include "base/SettingKeys.h"

#include "base/ErrorReport.h"
#include "base/modFileOps.h"

using namespace Qt::StringLiterals;

template <typename T> T SettingKey<T>::read(const SettingsStore& store) const
{
    // Only the branch that matches T is compiled. Every other T, meaning QString here, uses the
    // text read.
    if constexpr (std::is_same_v<T, bool>)
        return store.readBool(section, key, defaultValue);
    else if constexpr (std::is_same_v<T, int>)
        return store.readInt(section, key, defaultValue);
    else if constexpr (std::is_same_v<T, double>)
        return store.readDouble(section, key, defaultValue);
    else
        return store.read(section, key, defaultValue);
}

template <typename T> T SettingKey<T>::readOrDefault(const SettingsStore& store) const
{
    try {
        return read(store);
    } catch (const VersalumError&) {
        return defaultValue;
    }
}

template <typename T> void SettingKey<T>::write(SettingsStore& store, const T& value) const
{
    if constexpr (std::is_same_v<T, bool>)
        store.writeBool(section, key, value);
    else if constexpr (std::is_same_v<T, int>)
        store.writeInt(section, key, value);
    else if constexpr (std::is_same_v<T, double>)
        store.writeDouble(section, key, value);
    else
        store.write(section, key, value);
}

// These match the extern template declarations in the header, so other files link against them. A
// new value type needs both the declaration and this instantiation.
template struct SettingKey<bool>;
template struct SettingKey<int>;
template struct SettingKey<double>;
template struct SettingKey<QString>;

namespace Settings {
SettingKey<bool> UseBook(int book)
{
    // UseBook(2) gives key "Use Book #2" with default true.
    return {SettingsSection::Display, u"Use Book #"_s + QString::number(book), true};
}

SettingKey<bool> ShowBook(int book)
{
    // Only book 3 defaults to false.
    return {SettingsSection::Display, u"Show Book #"_s + QString::number(book), book != 3};
}

SettingKey<int> BookForeColor(int book)
{
    // Book 1 defaults to 0; every other book defaults to 16777215.
    return {SettingsSection::Computer, u"Book "_s + QString::number(book) + u" Fore Color"_s, book == 1 ? 0 : 16777215};
}

SettingKey<int> BookBackColor(int book)
{
    // Book 1 defaults to 16777215; every other book defaults to 4103209.
    return {SettingsSection::Computer, u"Book "_s + QString::number(book) + u" Back Color"_s,
        book == 1 ? 16777215 : 4103209};
}

QString netDrive(const SettingsStore& store)
{
    // The closing slash is added to the stored value or the default "/".
    return modFileOps::AddLastSlash(NetDrive.read(store));
}
} // namespace Settings
