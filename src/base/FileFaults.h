#pragma once

#include <QFileDevice>
#include <QString>
#include <functional>

// Why a write failed, in the operator's words, and the seam through which tests make writes fail.
namespace FileFaults {

enum class Fault { None, DiskFull, ReadOnly };

// Test seam: while a rule is set, every writer of the program (TextLines, replaceFile, the import's song
// files) asks it before writing and fails as the disk would. An empty rule ends it. Tests only.
using Rule = std::function<Fault(const QString& path)>;
void setWriteRule(Rule rule);
// Throws writeError(path, ...) when the rule asks for a failure.
void checkWrite(const QString& path);

// "It cannot be written: the disk is full." and the like, for a failed write.
QString reason(Fault fault);
// The reason for a failure the system reported: errno and, when known, the device's error.
QString reasonFor(int systemError, QFileDevice::FileError error = QFileDevice::NoError, const QString& systemText = {});

} // namespace FileFaults
