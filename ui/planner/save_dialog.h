// The planner's save dialog: the types it offers, the suffix a bare name
// gets and the folder it starts in.
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// The suffix of a name filter such as "CSV 文件 (*.csv)", "csv"; none for
// one that takes every name ("所有文件 (*)").
QString FilterSuffix(const QString& filter);

// The name with the filter's suffix added when its file name has none.
QString WithFilterSuffix(const QString& path, const QString& filter);

// Where a save dialog starts: the folder of the file the plan was read
// from, else that of the last save, else the working directory.
QString SaveFolder(const QString& openedFile, const QString& lastSaved);

// The file chosen in a save dialog, with the index of the chosen filter;
// an empty path when the dialog was cancelled.
struct SaveChoice {
    QString path;
    int filter = -1;
};

// Asks for a file to save to, in the folder given, offering the filters;
// a bare name gets the chosen filter's suffix before the dialog asks
// whether to replace the file of that name.
SaveChoice AskSavePath(QWidget* parent, const QString& title, const QString& folder,
                       const QStringList& filters);
