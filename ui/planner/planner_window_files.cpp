// The planner window's table copied and saved, and its chart saved.
#include "answer_pane.h"
#include "application.h"
#include "day_view.h"
#include "file_save.h"
#include "planner_chart.h"
#include "planner_window.h"
#include "save_dialog.h"

#include <QApplication>
#include <QClipboard>
#include <QItemSelectionModel>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>

namespace {

// An empty error means success and gives true at once; any other text opens a modal warning naming
// the path and the reason, and false is returned only after it is dismissed.
bool Report(QWidget* parent, const QString& path, const QString& error) {
    if (error.isEmpty()) {
        return true;
    }
    QMessageBox box(QMessageBox::Warning, TApplication::instance()->title(),
                    PlannerWindow::tr("无法保存 %1：%2").arg(path, error), QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("saveErrorBox"));
    box.exec();
    return false;
}

// The bytes saved at path; the system's reason when they could not be.
QString Save(const QString& path, const QByteArray& bytes) {
    try {
        SaveFile(path, bytes);
    } catch (const FileSaveError& e) {
        // A failed save becomes the system's message for its error code, so callers get text
        // instead of an exception; the empty string returned below means the bytes were saved.
        return qt_error_string(e.code());
    }
    return {};
}

} // namespace

void PlannerWindow::copySelection() {
    if (!answer_->ready()) {
        return; // the table's shortcut, with no answer or a stale one
    }
    // Cells are joined by tabs, so a paste into a spreadsheet splits them into columns; with no
    // selection model an empty index list is passed on.
    const QItemSelectionModel* selection = answer_->table()->selectionModel();
    QApplication::clipboard()->setText(answer_->text(
        selection ? selection->selectedIndexes() : QModelIndexList(), QLatin1Char('\t')));
}

bool PlannerWindow::saveCsv(const QString& path, CsvKind kind) {
    return Report(this, path, writeCsv(path, kind));
}

QString PlannerWindow::writeCsv(const QString& path, CsvKind kind) {
    // The Excel kind prepends the UTF-8 byte-order mark to the same text; Plain writes the UTF-8
    // text alone.
    QByteArray bytes = kind == CsvKind::Excel ? QByteArray("\xEF\xBB\xBF") : QByteArray();
    bytes += answer_->csv().toUtf8();
    return Save(path, bytes);
}

bool PlannerWindow::saveImage(const QString& path) {
    // Only the extension picks the format, in any letter case: "chart.SVG" gives SVG, and every
    // other name, ".jpg" included, gives PNG.
    const bool svg = path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive);
    const QByteArray bytes = answer_->chart()->image(svg ? PlannerChart::ImageFormat::Svg
                                                         : PlannerChart::ImageFormat::Png);
    // An empty image is reported as a drawing failure and nothing is written; otherwise the save's
    // error text, empty on success, decides the result.
    return Report(this, path, bytes.isEmpty() ? tr("无法绘制图像") : Save(path, bytes));
}

void PlannerWindow::askCsv(QPushButton* pressed) {
    const QStringList filters = {tr("CSV 文件 (*.csv)"),
                                 tr("CSV（Excel，带 BOM 的 UTF-8） (*.csv)"), tr("所有文件 (*)")};
    const SaveChoice choice =
        AskSavePath(this, tr("保存 CSV"), SaveFolder(day_->path(), lastSaved_), filters);
    // The planner is made active again before any save, so an error box that follows has it as
    // parent, and the pressed button regains the focus.
    comeBack(pressed);
    if (!choice.path.isEmpty()) {
        lastSaved_ = choice.path;
        // The filter index, not the file name, chooses the byte-order mark: index 1 is the Excel
        // entry in the list above.
        saveCsv(choice.path, choice.filter == 1 ? CsvKind::Excel : CsvKind::Plain);
    }
}

void PlannerWindow::askImage(QPushButton* pressed) {
    const QStringList filters = {tr("PNG 图像 (*.png)"), tr("SVG 图像 (*.svg)"),
                                 tr("所有文件 (*)")};
    const SaveChoice choice =
        AskSavePath(this, tr("保存图像"), SaveFolder(day_->path(), lastSaved_), filters);
    comeBack(pressed);
    if (!choice.path.isEmpty()) {
        lastSaved_ = choice.path;
        saveImage(choice.path);
    }
}
