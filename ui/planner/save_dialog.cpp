/*
 * Helpers for the planner's save dialog. FilterSuffix pulls the first suffix out of a name filter,
 * and WithFilterSuffix appends it to a bare path. SaveFolder picks the starting folder, and
 * AskSavePath runs a QFileDialog whose default suffix follows the chosen filter. The suffix is
 * applied twice, by the dialog and again on the returned path, and a name that already has a
 * suffix is never changed.
 */
#include "save_dialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>

QString FilterSuffix(const QString& filter) {
    // Captures what follows "(*." up to a space, ')' or '*'. "CSV (*.csv *.txt)" gives "csv";
    // "(*)" does not match and gives an empty suffix.
    static const QRegularExpression pattern(QStringLiteral("\\(\\*\\.([^ )*]+)"));
    const QRegularExpressionMatch match = pattern.match(filter);
    return match.hasMatch() ? match.captured(1) : QString();
}

QString WithFilterSuffix(const QString& path, const QString& filter) {
    const QString suffix = FilterSuffix(filter);
    // A path with any suffix is kept as typed, so "plan.txt" under a CSV filter stays "plan.txt".
    if (path.isEmpty() || suffix.isEmpty() || !QFileInfo(path).suffix().isEmpty()) {
        return path;
    }
    // "plan." asks for no suffix of its own; the filter's completes it.
    return path.endsWith(QLatin1Char('.')) ? path + suffix : path + QLatin1Char('.') + suffix;
}

QString SaveFolder(const QString& openedFile, const QString& lastSaved) {
    // The opened file comes first, then the last save; a folder that no longer exists is passed
    // over.
    for (const QString& file : {openedFile, lastSaved}) {
        if (file.isEmpty()) {
            continue;
        }
        const QDir folder = QFileInfo(file).absoluteDir();
        if (folder.exists()) {
            return folder.absolutePath();
        }
    }
    return QDir::currentPath();
}

SaveChoice AskSavePath(QWidget* parent, const QString& title, const QString& folder,
                       const QStringList& filters) {
    QFileDialog dialog(parent, title, folder);
    dialog.setObjectName(QStringLiteral("saveDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(filters);
    // The dialog adds the suffix itself, before its question about replacing.
    const auto follow = [&dialog](const QString& filter) {
        dialog.setDefaultSuffix(FilterSuffix(filter));
    };
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, follow);
    // The filter shown at the start is applied by hand. An empty filter list gives an empty
    // default suffix.
    follow(filters.value(0));
    // A cancelled dialog returns an empty path with filter -1.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    // indexOf gives -1 if the dialog reports a filter that is not among those given.
    const QString filter = dialog.selectedNameFilter();
    // A desktop's own dialog may leave the suffix out.
    return {WithFilterSuffix(dialog.selectedFiles().constFirst(), filter),
            static_cast<int>(filters.indexOf(filter))};
}
