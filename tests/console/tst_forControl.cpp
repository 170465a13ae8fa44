#include "ConsoleFixture.h"
QTEST_MAIN(QObject)
