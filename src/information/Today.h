#pragma once

#include <QDate>
#include <functional>

// Where the information logic learns today's date: the application passes the clock, tests a fixed day.
using TodayFunction = std::function<QDate()>;
