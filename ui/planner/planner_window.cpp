#include "planner_window.h"

#include "answer_pane.h"
#include "application.h"
#include "day_view.h"
#include "form_scroll.h"
#include "glyphs.h"
#include "overflow_view.h"
#include "planner_chart.h"
#include "planner_place.h"
#include "question_view.h"
#include "save_dialog.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QSpinBox>
#include <QSplitter>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace planning = tavik::planning;
using planning::FormView;

namespace {

// The fields a question and the day plan both have.
const char* const kSharedTargets[] = {"answerTime",   "serviceLevel", "asa",
                                      "maxOccupancy", "maxAbandon",   "shrinkage"};

// The labels, inputs and units of the grids in columns of one width, as wide
// as the rows on show need, so that the rows above, in and beneath the page
// line up as in one grid.
void LineUp(const std::vector<QGridLayout*>& grids) {
    for (const int column : {0, 2}) {
        int widest = 0;
        for (QGridLayout* grid : grids) {
            for (int row = 0; row < grid->rowCount(); ++row) {
                const QLayoutItem* item = grid->itemAtPosition(row, column);
                if (item && item->widget() && item->widget()->isVisibleTo(grid->parentWidget())) {
                    widest = std::max(widest, item->sizeHint().width());
                }
            }
        }
        // Only a change: setting the width lays the grid out anew, and this
        // runs on every key.
        for (QGridLayout* grid : grids) {
            if (grid->columnMinimumWidth(column) != widest) {
                grid->setColumnMinimumWidth(column, widest);
            }
        }
    }
    // The inputs take the width left over, combo boxes as the edits do.
    for (QGridLayout* grid : grids) {
        if (grid->columnStretch(1) != 1) {
            grid->setColumnStretch(1, 1);
        }
    }
}

// The input that takes the focus, by Tab or by its letter, scrolls into view
// once the rows have their places (a model's rows are laid out after the
// change that shows them).
void FollowFocus(QScrollArea* scroll) {
    QObject::connect(qApp, &QApplication::focusChanged, scroll, [scroll](QWidget*, QWidget* now) {
        if (now && scroll->widget()->isAncestorOf(now)) {
            QMetaObject::invokeMethod(
                scroll,
                [scroll, target = QPointer<QWidget>(now)] {
                    // The whole box: ensureWidgetVisible() would take a
                    // spin box's text cursor and leave its bottom cut off.
                    if (target && target->hasFocus()) {
                        const QPoint centre =
                            target->mapTo(scroll->widget(), target->rect().center());
                        scroll->ensureVisible(centre.x(), centre.y(), 0, target->height() / 2 + 4);
                    }
                },
                Qt::QueuedConnection);
        }
    });
}

} // namespace

PlannerWindow::PlannerWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmPlanner"));
    setWindowTitle(tr("爱尔兰表 — 规划"));
    setWindowIcon(ProgramWindowIcon());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
    setStyleSheet(QStringLiteral("QLineEdit[invalid=\"true\"] { background: #ffd6d6; }"));

    answer_ = new AnswerPane(this);
    QWidget* left = createLeftPane(createInputs());
    left_ = left;
    splitter_ = new QSplitter;
    splitter_->setObjectName(QStringLiteral("panes"));
    splitter_->addWidget(left);
    splitter_->addWidget(answer_->chart());
    splitter_->setStretchFactor(1, 1);
    splitter_->setChildrenCollapsible(false);
    splitter_->setSizes({500, 480});
    keepPanes();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(splitter_);
    QSize wanted(1120, 760);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        wanted = wanted.boundedTo(screen->availableGeometry().size() * 0.9);
    }
    resize(wanted);
    // Return never presses a button: in a field it moves on or is the
    // field's own, where a dialog's default button would add parcels or
    // open dialogs unasked.
    for (QPushButton* button : findChildren<QPushButton*>()) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    choose(0);
}

QGridLayout* PlannerWindow::createModelRow() {
    modelBox_ = new QComboBox;
    const QString names[] = {
        tr("Erlang B"),           tr("扩展 Erlang B（重试）"),
        tr("Erlang C（排队）"),   tr("Erlang A（排队，有放弃）"),
        tr("Engset（有限源）"),   tr("溢出路由"),
        tr("日计划（区间文件）"),
    };
    static_assert(std::size(names) == std::size(planning::kFormChoices));
    for (const QString& name : names) {
        modelBox_->addItem(name);
    }
    auto* grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    AddFormRow(grid, "model", tr("模型(&M)"), modelBox_, {}, tr("计算所用的话务模型"));
    connect(modelBox_, &QComboBox::currentIndexChanged, this, &PlannerWindow::choose);
    return grid;
}

QGridLayout* PlannerWindow::createAroundRow() {
    aroundBox_ = new QSpinBox;
    aroundBox_->setRange(1, 50);
    aroundBox_->setValue(5);
    auto* grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    aroundRow_ = AddFormRow(grid, "around", tr("表格范围(&I)"), aroundBox_, tr("±"),
                            tr("灵敏度表中答案两侧的数目"));
    connect(aroundBox_, &QSpinBox::valueChanged, this, &PlannerWindow::recompute);
    return grid;
}

QWidget* PlannerWindow::createInputs() {
    auto* inputs = new QWidget;
    auto* column = new QVBoxLayout(inputs);
    // Level with the answer beneath, and no height lost around the rows.
    column->setContentsMargins(0, 0, 0, 0);
    QGridLayout* modelRow = createModelRow();
    QGridLayout* aroundRow = createAroundRow();
    pages_ = new QStackedWidget;
    question_ = new QuestionView(*answer_, *aroundBox_);
    overflow_ = new OverflowView(*answer_, *aroundBox_);
    day_ = new DayView(*answer_);
    for (PlannerView* page :
         {static_cast<PlannerView*>(question_), static_cast<PlannerView*>(overflow_),
          static_cast<PlannerView*>(day_)}) {
        pages_->addWidget(page);
        connect(page, &PlannerView::changed, this, [this, page] {
            if (page == current()) {
                layOutRows();
                page->recompute();
            }
        });
    }
    connect(day_, &DayView::openWanted, this, [this](QPushButton* pressed) {
        const QString path = QFileDialog::getOpenFileName(this, tr("打开区间文件"),
                                                          SaveFolder(day_->path(), lastSaved_),
                                                          tr("CSV 文件 (*.csv);;所有文件 (*)"));
        comeBack(pressed);
        if (!path.isEmpty()) {
            openDay(path);
        }
    });
    shareTargets();
    // The rows above and beneath the page in widgets of their own, which
    // take their share of the spare height as the page's rows do.
    for (QGridLayout* grid : {modelRow, aroundRow}) {
        auto* row = new QWidget;
        row->setLayout(grid);
        column->addWidget(row);
        if (grid == modelRow) {
            column->addWidget(pages_);
        }
    }
    modelGrid_ = modelRow;
    aroundGrid_ = aroundRow;
    column_ = column;
    return inputs;
}

QWidget* PlannerWindow::createLeftPane(QWidget* inputs) {
    auto* left = new QWidget;
    auto* leftLayout = new QVBoxLayout(left);
    // The inputs scroll when the window is short (Erlang C has thirteen of
    // them): the table and the chart keep their room at any font size.
    auto* scroll = new FormScroll;
    scroll->setWidget(inputs);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setMinimumHeight(120);
    FollowFocus(scroll);
    leftLayout->addWidget(scroll);
    answer_->addTo(leftLayout);
    leftLayout->addLayout(createButtons());
    return left;
}

QLayout* PlannerWindow::createButtons() {
    auto* copy = new QShortcut(QKeySequence::Copy, answer_->table(), [this] { copySelection(); });
    copy->setContext(Qt::WidgetShortcut);
    auto* copyButton = new QPushButton(tr("复制(&Y)"));
    auto* csvButton = new QPushButton(tr("保存 CSV(&E)…"));
    auto* imageButton = new QPushButton(tr("保存图像(&J)…"));
    copyButton->setObjectName(QStringLiteral("copyButton"));
    csvButton->setObjectName(QStringLiteral("csvButton"));
    imageButton->setObjectName(QStringLiteral("imageButton"));
    connect(copyButton, &QPushButton::clicked, this,
            [this] { RunHandler([this] { copySelection(); }); });
    connect(csvButton, &QPushButton::clicked, this, [this, csvButton] { askCsv(csvButton); });
    connect(imageButton, &QPushButton::clicked, this,
            [this, imageButton] { askImage(imageButton); });
    // Only an answer of the inputs on show is copied or saved: none while
    // a new one computes, or when there is none.
    for (QPushButton* button : {copyButton, csvButton, imageButton}) {
        button->setEnabled(answer_->ready());
        connect(answer_, &AnswerPane::readyChanged, button, &QPushButton::setEnabled);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(copyButton);
    buttons->addWidget(csvButton);
    buttons->addWidget(imageButton);
    return buttons;
}

void PlannerWindow::shareTargets() {
    for (const char* key : kSharedTargets) {
        QLineEdit* asked = question_->field(QLatin1String(key));
        QLineEdit* planned = day_->field(QLatin1String(key));
        for (const auto& [from, to] : {std::pair{asked, planned}, std::pair{planned, asked}}) {
            connect(from, &QLineEdit::textChanged, to, [to = to](const QString& text) {
                if (to->text() != text) {
                    to->setText(text);
                }
            });
        }
    }
}

void PlannerWindow::choose(int index) {
    const planning::FormChoice choice = planning::ChoiceAt(index);
    PlannerView* was = current();
    if (choice.view == FormView::Question) {
        question_->setModel(choice.model);
    }
    PlannerView* page = choice.view == FormView::Question   ? static_cast<PlannerView*>(question_)
                        : choice.view == FormView::Overflow ? static_cast<PlannerView*>(overflow_)
                                                            : static_cast<PlannerView*>(day_);
    if (was != page) {
        was->leave();
    }
    // The pages' room is the one on show's: the hidden ones ask for none.
    for (int i = 0; i < pages_->count(); ++i) {
        const bool shown = pages_->widget(i) == page;
        pages_->widget(i)->setSizePolicy(shown ? QSizePolicy::Preferred : QSizePolicy::Ignored,
                                         shown ? QSizePolicy::Preferred : QSizePolicy::Ignored);
    }
    pages_->setCurrentWidget(page);
    aroundRow_.setVisible(choice.view != FormView::Day);
    answer_->showDayTables(choice.view == FormView::Day);
    layOutRows();
    recompute();
}

void PlannerWindow::layOutRows() {
    PlannerView* page = current();
    LineUp({modelGrid_, page->grid(), aroundGrid_});
    // A question's rows spread over the spare height, the ones above and
    // beneath it as well, each by its height (the box shares out the whole
    // height by the stretches); the overflow's table and the day's rows at
    // the top take it themselves.
    const bool question = page == question_;
    int stretches[3] = {0, 1, 0};
    for (int i = 0; question && i < 3; ++i) {
        stretches[i] = column_->itemAt(i)->sizeHint().height();
    }
    for (int i = 0; i < 3; ++i) {
        if (column_->stretch(i) != stretches[i]) {
            column_->setStretch(i, stretches[i]);
        }
    }
}

PlannerView* PlannerWindow::current() const {
    return static_cast<PlannerView*>(pages_->currentWidget());
}

FormView PlannerWindow::view() const {
    return planning::ChoiceAt(modelBox_->currentIndex()).view;
}

QLineEdit* PlannerWindow::field(const QString& name) const {
    if (QLineEdit* edit = current()->field(name)) {
        return edit;
    }
    for (const PlannerView* page :
         {static_cast<PlannerView*>(question_), static_cast<PlannerView*>(overflow_),
          static_cast<PlannerView*>(day_)}) {
        if (QLineEdit* edit = page->field(name)) {
            return edit;
        }
    }
    return nullptr;
}

bool PlannerWindow::openDay(const QString& path) {
    return day_->open(path);
}

bool PlannerWindow::busy() const {
    return current()->busy();
}

void PlannerWindow::recompute() {
    current()->recompute();
}

void PlannerWindow::showFromMenu() {
    if (!placed_) {
        placeBesideCalculator();
        placed_ = true; // later, where the planner left it
    }
    show();
    raise();
    activateWindow();
    if (interrupted_) {
        interrupted_ = false;
        recompute();
    }
}

void PlannerWindow::done(int result) {
    // A staffing left running would finish for no window, and its bar and
    // messages show on reopening as if they were new.
    interrupted_ = busy();
    current()->leave();
    QDialog::done(result);
}

void PlannerWindow::comeBack(QWidget* pressed) {
    // A closed file dialog (after its "replace?" question above all) leaves
    // no window active under some window managers.
    raise();
    activateWindow();
    pressed->setFocus(Qt::OtherFocusReason);
}

void PlannerWindow::placeBesideCalculator() {
    QWidget* calculator = parentWidget();
    if (!calculator || !calculator->isVisible()) {
        return;
    }
    const QScreen* screen = calculator->screen();
    if (!screen) {
        return;
    }
    // The planner's frame is not known before it is first shown: the
    // calculator's, under the same window manager, stands in for it.
    const QRect outer = calculator->frameGeometry();
    const QRect inner = calculator->geometry();
    const QSize margins(outer.width() - inner.width(), outer.height() - inner.height());
    const QRect frame = PlaceBeside(outer, size() + margins, minimumSizeHint() + margins,
                                    screen->availableGeometry());
    resize(frame.size() - margins);
    move(frame.topLeft());
}
