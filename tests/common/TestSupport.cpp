/*
 * Provides the recording message box, a temporary documents folder set through VERSALUM_DOCUMENTS,
 * and file helpers for tests.
 */
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

int RecordingMessages::show(Icon icon, const QString& text, Buttons buttons, const QString& title)
{
    shown.push_back({icon, text, buttons, title});
    // With no queued answer, Yes/No and Yes/No/Cancel questions get Yes and every other message
    // gets Ok.
    if (answers.empty())
        return buttons == Buttons::YesNo || buttons == Buttons::YesNoCancel ? Yes : Ok;
    const int answer = answers.front();
    answers.pop_front();
    return answer;
}

QStringList RecordingMessages::texts() const
{
    QStringList list;
    for (const Shown& s : shown)
        list << s.text;
    return list;
}

// The previous value is kept so that the destructor can restore it.
TempDocuments::TempDocuments()
    : m_previous(qgetenv("VERSALUM_DOCUMENTS"))
{
    qputenv("VERSALUM_DOCUMENTS", QFile::encodeName(m_dir.path()));
}

TempDocuments::~TempDocuments()
{
    // An empty previous value counts as unset, so the variable is removed instead of being set to
    // empty.
    if (m_previous.isEmpty())
        qunsetenv("VERSALUM_DOCUMENTS");
    else
        qputenv("VERSALUM_DOCUMENTS", m_previous);
}

QString TempDocuments::path() const
{
    return m_dir.path() + u'/';
}

QString writeFile(const QString& path, const QByteArray& bytes)
{
    // The parent folder is created first. If open fails, nothing is written and the path is still
    // returned.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
    return path;
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    // A missing or unreadable file gives an empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString sourceDataFolder()
{
    return qEnvironmentVariable("VERSALUM_SOURCE_DATA");
}
