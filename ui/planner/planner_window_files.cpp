// The planner window's table copied and saved, and its chart saved.
#include "answer_pane.h"
#include "application.h"
#include "planner_chart.h"
#include "planner_window.h"

#include <QApplication>
#include <QClipboard>
#include <QItemSelectionModel>
#include <QMessageBox>
#include <QSaveFile>
#include <QTableView>

namespace {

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

} // namespace

void PlannerWindow::copySelection() {
    const QItemSelectionModel* selection = answer_->table()->selectionModel();
    QApplication::clipboard()->setText(answer_->text(
        selection ? selection->selectedIndexes() : QModelIndexList(), QLatin1Char('\t')));
}

bool PlannerWindow::saveCsv(const QString& path) {
    return Report(this, path, writeCsv(path));
}

QString PlannerWindow::writeCsv(const QString& path) {
    QSaveFile file(path);
    QString error;
    if (!file.open(QIODevice::WriteOnly)) {
        error = file.errorString();
    } else {
        const QByteArray bytes = answer_->csv().toUtf8();
        if (file.write(bytes) != bytes.size() || !file.commit()) {
            error = file.errorString();
        }
    }
    return error;
}

bool PlannerWindow::saveImage(const QString& path) {
    return Report(this, path, answer_->chart()->save(path));
}
