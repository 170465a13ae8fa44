#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// What one import of song files did: shown to the operator once, after the whole batch.
struct ImportReport {
    struct Failure {
        QString file; // the file's name, as the operator chose or dropped it
        QString reason;
    };
    int added = 0;
    int replaced = 0;
    QStringList replacedTitles; // the library songs whose text an imported file replaced
    std::vector<Failure> failed;
    int waiting = 0; // read, but the library could not be written: they stay for the next start
    QString failedFolder; // where the failed files were kept; empty when they stayed where they were

    bool empty() const { return added == 0 && replaced == 0 && failed.empty() && waiting == 0; }
    // Worth a message after an import the operator did not start by hand (start-up, the song manager's
    // save): when something failed or waits, when more than one song came in, or when a song's text was replaced.
    bool worthTelling() const
    {
        return !failed.empty() || waiting > 0 || added + replaced > 1 || !replacedTitles.isEmpty();
    }
    // The summary: counts first, then each failed file with its reason (a long list is cut short, so
    // the message always fits on the screen).
    QString text() const;
};
