/*
 * Builds the planner dialog: the input grid inside a scroll area, the status, answer and detail
 * labels, the sensitivity table with its copy and save buttons, and the chart, split side by side.
 * Each input row is recorded by key in rows_, and each line edit also in fields_, so that
 * showRelevantRows() can show or hide rows and the readers can find the fields. Every edit, box
 * change and spin change ends in recompute(). A model change first refills the goals and units,
 * then refreshes the rows and the answer, and the constructor runs that same sequence once at its
 * end so the window opens with an answer. The dialog filters the line edits' keys and the table
 * viewport's resizes, and it places itself beside its parent the first time it is shown from the
 * menu.
 */
#include "planner.h"

#include "application.h"
#include "glyphs.h"
#include "planner_chart.h"
#include "planner_messages.h"
#include "planner_place.h"
#include "planner_table.h"
#include "tavik/numbers.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QSpinBox>
#include <QSplitter>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

using tavik::planning::Model;

TfrmPlanner::TfrmPlanner(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmPlanner"));
    setWindowTitle(tr("爱尔兰表 — 规划"));
    setWindowIcon(ProgramWindowIcon());
    // The customised hints keep the title, system menu, maximise and close buttons; no minimise
    // hint is listed, so the dialog has no minimise button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
    // A line edit whose dynamic property invalid is true is drawn with a pale red background; the
    // selector compares the property's value as the string "true".
    setStyleSheet(QStringLiteral("QLineEdit[invalid=\"true\"] { background: #ffd6d6; }"));

    auto* inputs = new QWidget;
    auto* grid = new QGridLayout(inputs);
    createInputs(grid);

    status = new QLabel;
    status->setObjectName(QStringLiteral("status"));
    status->setStyleSheet(QStringLiteral("color: #a00000;"));
    // A long message wraps instead of widening the pane and narrowing the chart.
    status->setWordWrap(true);
    result = new QLabel;
    result->setObjectName(QStringLiteral("result"));
    QFont big = result->font();
    // The answer is 1.6 times the label's default point size and bold, so a 9 pt default becomes
    // 14.4 pt.
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    result->setFont(big);
    details = new QLabel;
    details->setObjectName(QStringLiteral("details"));
    details->setWordWrap(true);

    tableModel = new PlannerTableModel(this);
    table = new QTableView;
    table->setObjectName(QStringLiteral("table"));
    table->setModel(tableModel);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    table->setMinimumSize(240, 160);
    // Tab leaves the table in one step; the arrows move inside it.
    table->setTabKeyNavigation(false);
    // The answer stays in the middle when the table's height changes, to
    // the pixel rather than to the nearest whole row.
    table->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The viewport's resizes reach eventFilter(), which centres the answer's row again once the
    // view has adjusted its scroll bars.
    table->viewport()->installEventFilter(this);
    tableLabel = new QLabel(tr("灵敏度表(&B)"));
    tableLabel->setBuddy(table);
    // The copy keys act only while the table itself has the focus (a widget shortcut), so they do
    // not take over copying in the line edits; the button's click goes through RunHandler instead.
    auto* copy = new QShortcut(QKeySequence::Copy, table, [this] { copySelection(); });
    copy->setContext(Qt::WidgetShortcut);

    copyButton = new QPushButton(tr("复制(&Y)"));
    csvButton = new QPushButton(tr("保存 CSV(&E)…"));
    imageButton = new QPushButton(tr("保存图像(&J)…"));
    copyButton->setObjectName(QStringLiteral("copyButton"));
    csvButton->setObjectName(QStringLiteral("csvButton"));
    imageButton->setObjectName(QStringLiteral("imageButton"));
    connect(copyButton, &QPushButton::clicked, this,
            [this] { RunHandler([this] { copySelection(); }); });
    connect(csvButton, &QPushButton::clicked, this, [this] {
        const QString path =
            QFileDialog::getSaveFileName(this, tr("保存 CSV"), QString(), tr("CSV 文件 (*.csv)"));
        // comeBack() runs before the save and also on cancel, so the dialog is active again in
        // both cases and any save-error box opens over it.
        comeBack(csvButton);
        if (!path.isEmpty()) {
            saveCsv(path);
        }
    });
    connect(imageButton, &QPushButton::clicked, this, [this] {
        const QString path = QFileDialog::getSaveFileName(this, tr("保存图像"), QString(),
                                                          tr("PNG 图像 (*.png);;SVG 图像 (*.svg)"));
        comeBack(imageButton);
        if (!path.isEmpty()) {
            saveImage(path);
        }
    });
    chart = new PlannerChart;

    auto* left = new QWidget;
    auto* leftLayout = new QVBoxLayout(left);
    // The inputs scroll when the window is short (Erlang C has thirteen of
    // them): the table and the chart keep their room at any font size.
    auto* scroll = new QScrollArea;
    // Resizable, so the input grid takes the scroll area's width; the 120-pixel minimum keeps a
    // few rows in sight however short the window is.
    scroll->setWidget(inputs);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setMinimumHeight(120);
    // The input that takes the focus, by Tab or by its letter, scrolls into
    // view once the rows have their places (a model's rows are laid out
    // after the change that shows them).
    connect(qApp, &QApplication::focusChanged, scroll, [scroll](QWidget*, QWidget* now) {
        if (now && scroll->widget()->isAncestorOf(now)) {
            // Queued so that the scroll comes after the pending layout; the QPointer and the
            // hasFocus() check skip a widget that was deleted or lost the focus in the meantime.
            QMetaObject::invokeMethod(
                scroll,
                [scroll, target = QPointer<QWidget>(now)] {
                    // The whole box: ensureWidgetVisible() would take a
                    // spin box's text cursor and leave its bottom cut off.
                    if (target && target->hasFocus()) {
                        const QPoint centre =
                            target->mapTo(scroll->widget(), target->rect().center());
                        // The margins are taken around the widget's centre: 0 across, and half the
                        // height plus 4 pixels up and down, so a 24-pixel box gets 16 pixels each
                        // way and shows whole with 4 pixels to spare.
                        scroll->ensureVisible(centre.x(), centre.y(), 0, target->height() / 2 + 4);
                    }
                },
                Qt::QueuedConnection);
        }
    });
    // Stretch 3 for the inputs, 2 for the sensitivity table and 1 for the totals; the labels and
    // the button row keep their natural heights.
    leftLayout->addWidget(scroll, 3);
    leftLayout->addWidget(status);
    leftLayout->addWidget(dayProgress);
    leftLayout->addWidget(result);
    leftLayout->addWidget(details);
    leftLayout->addWidget(tableLabel);
    leftLayout->addWidget(table, 2);
    leftLayout->addWidget(totalsTable, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(copyButton);
    buttons->addWidget(csvButton);
    buttons->addWidget(imageButton);
    leftLayout->addLayout(buttons);
    auto* splitter = new QSplitter;
    splitter->addWidget(left);
    splitter->addWidget(chart);
    // Only the chart grows when the splitter widens; the starting sizes of 500 and 480 are scaled
    // by the splitter into the width it actually has.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({500, 480});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(splitter);
    // 1120 by 760, clipped to 90% of the primary screen's work area: a 1280 by 720 work area
    // allows 1152 by 648, so the window opens at 1120 by 648.
    QSize wanted(1120, 760);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        wanted = wanted.boundedTo(screen->availableGeometry().size() * 0.9);
    }
    resize(wanted);

    // Same order as a model change: goals and units first, since showRelevantRows() and
    // recompute() read both boxes through question().
    fillGoals();
    fillUnits();
    showRelevantRows();
    recompute();
}

void TfrmPlanner::addRow(QGridLayout* grid, const QString& key, const QString& caption,
                         QWidget* input, const QString& unit, const QString& tip) {
    // The key is both the row's entry in rows_ and the input's object name; a repeated key would
    // overwrite the earlier entry in rows_ and fields_.
    const int row = grid->rowCount();
    auto* label = new QLabel(caption);
    label->setBuddy(input);
    auto* unitLabel = new QLabel(unit);
    input->setToolTip(tip);
    input->setObjectName(key);
    grid->addWidget(label, row, 0);
    grid->addWidget(input, row, 1);
    grid->addWidget(unitLabel, row, 2);
    rows_[key] = {label, input, unitLabel};
    // Only line edits go into fields_, get the Enter filter and recompute on every keystroke; the
    // combo boxes and the spin box are wired in createInputs().
    if (auto* edit = qobject_cast<QLineEdit*>(input)) {
        fields_[key] = edit;
        edit->installEventFilter(this);
        connect(edit, &QLineEdit::textChanged, this, [this] { recompute(); });
    }
}

void TfrmPlanner::createInputs(QGridLayout* grid) {
    modelBox = new QComboBox;
    // Erlang A beside Erlang C, the two queues a planner compares.
    const std::pair<QString, Model> models[] = {
        {tr("Erlang B"), Model::ErlangB},         {tr("扩展 Erlang B（重试）"), Model::Retry},
        {tr("Erlang C（排队）"), Model::ErlangC}, {tr("Erlang A（排队，有放弃）"), Model::ErlangA},
        {tr("Engset（有限源）"), Model::Engset},
    };
    for (const auto& [name, model] : models) {
        // Each item carries its Model as int data, which model() casts back, so the order of this
        // list is only the order of the box.
        modelBox->addItem(name, static_cast<int>(model));
    }
    goalBox = new QComboBox;
    unitBox = new QComboBox;
    // This order must match kUnits in question(): index 0 erlangs, 1 calls, 2 CCS, and the fourth,
    // carried traffic, added by fillUnits().
    unitBox->addItems({tr("爱尔兰"), tr("呼叫数"), tr("CCS")});
    aroundBox = new QSpinBox;
    // The table shows from 1 to 50 values on each side of the answer, 5 by default.
    aroundBox->setRange(1, 50);
    aroundBox->setValue(5);
    addRow(grid, "model", tr("模型(&M)"), modelBox, {}, tr("计算所用的话务模型"));
    // The overflow and day rows are added here, so they sit between the model row and the goal row
    // in the grid.
    createOverflowRows(grid);
    createDayRows(grid);
    addRow(grid, "goal", tr("求解(&S)"), goalBox, {}, tr("要求出的量"));
    addRow(grid, "unit", tr("话务单位(&U)"), unitBox, {},
           tr("话务量以爱尔兰、呼叫数与占用时长、或百秒呼 (CCS) 给出"));
    // Defaults are numbers, written with the locale's decimal mark.
    const struct {
        const char* key;
        // Texts are marked with QT_TR_NOOP for the translation tools and translated by tr() when
        // each row is added.
        const char* caption;
        double value; // NaN for an empty field
        const char* unit;
        const char* tip;
    } edits[] = {
        {"traffic", QT_TR_NOOP("话务量(&A)"), 10, QT_TR_NOOP("Erl"),
         QT_TR_NOOP("提供的话务量：爱尔兰数，或单位为 CCS 时的百秒呼")},
        {"calls", QT_TR_NOOP("呼叫数(&L)"), 360, QT_TR_NOOP("次"),
         QT_TR_NOOP("统计时段内到达的呼叫次数")},
        {"hold", QT_TR_NOOP("平均时长(&T)"), 180, "s",
         QT_TR_NOOP("每次呼叫的平均占用或处理时长（秒）")},
        {"period", QT_TR_NOOP("统计时段(&P)"), 3600, "s", QT_TR_NOOP("呼叫数所属的时段长度（秒）")},
        {"carried", QT_TR_NOOP("承载话务量(&D)"), 9, QT_TR_NOOP("Erl"),
         QT_TR_NOOP("现有线路上测得的承载话务量：由它推出提供的话务量")},
        {"carriedOn", QT_TR_NOOP("承载信道数(&H)"), 10, QT_TR_NOOP("条"),
         QT_TR_NOOP("测得承载话务量的线路的信道数，可为小数")},
        {"channels", QT_TR_NOOP("信道数(&N)"), 15, QT_TR_NOOP("条"),
         QT_TR_NOOP("信道（或座席）数，可为小数")},
        {"loss", QT_TR_NOOP("呼损率(&G)"), 0.01, "",
         QT_TR_NOOP("允许的呼损率（服务等级），0 到 1 之间")},
        {"retry", QT_TR_NOOP("重试率(&R)"), 0.5, "",
         QT_TR_NOOP("被阻塞的呼叫再次尝试的比例，0 到 1 之间")},
        {"sources", QT_TR_NOOP("源数(&O)"), 100, QT_TR_NOOP("个"),
         QT_TR_NOOP("有限的话务源（用户）数，Engset 模型")},
        {"answerTime", QT_TR_NOOP("应答时限(&W)"), 20, "s",
         QT_TR_NOOP("服务水平所指的应答时间（秒）")},
        {"serviceLevel", QT_TR_NOOP("服务水平目标(&V)"), 0.8, "",
         QT_TR_NOOP("在应答时限内接通的呼叫比例目标")},
        {"asa", QT_TR_NOOP("平均应答时间目标(&Q)"), NAN, "s",
         QT_TR_NOOP("平均应答时间的上限（秒），可不填")},
        {"maxOccupancy", QT_TR_NOOP("最大占用率(&X)"), NAN, "",
         QT_TR_NOOP("座席占用率的上限，可不填")},
        {"patience", QT_TR_NOOP("平均耐心时间(&C)"), 300, "s",
         QT_TR_NOOP("呼叫者挂机放弃前平均愿意等待的时间（秒）")},
        {"maxAbandon", QT_TR_NOOP("最大放弃率(&F)"), NAN, "",
         QT_TR_NOOP("等待中挂机放弃的呼叫比例上限，可不填")},
        {"shrinkage", QT_TR_NOOP("缩减率(&K)"), 0.3, "",
         QT_TR_NOOP("排班时扣除的比例（休息、培训、缺勤）")},
    };
    for (const auto& e : edits) {
        // Fifteen significant digits in 'g' form write the defaults as typed, e.g. 0.01 as 0.01
        // and 3600 as 3600, with no exponent; a NaN default leaves the field empty.
        const QString text =
            std::isnan(e.value) ? QString() : PlannerMessages::Number(e.value, 'g', 15);
        addRow(grid, QLatin1String(e.key), tr(e.caption), new QLineEdit(text), tr(e.unit),
               tr(e.tip));
    }
    addRow(grid, "around", tr("表格范围(&I)"), aroundBox, tr("±"), tr("灵敏度表中答案两侧的数目"));
    // A new model can change both the goal list and the unit list, so both are refilled before the
    // rows and the answer.
    connect(modelBox, &QComboBox::currentIndexChanged, this, [this] {
        fillGoals();
        fillUnits();
        showRelevantRows();
        recompute();
    });
    // A goal or unit change leaves the lists as they are and only changes which rows are shown and
    // the answer.
    connect(goalBox, &QComboBox::currentIndexChanged, this, [this] {
        showRelevantRows();
        recompute();
    });
    connect(unitBox, &QComboBox::currentIndexChanged, this, [this] {
        showRelevantRows();
        recompute();
    });
    connect(aroundBox, &QSpinBox::valueChanged, this, [this] { recompute(); });
}

void TfrmPlanner::fillUnits() {
    // Offered traffic follows from carried traffic through Erlang B alone.
    const bool carried = model() == Model::ErlangB;
    // Signals are blocked, so the index change below does not trigger a recompute of its own; the
    // caller refreshes the rows and the answer afterwards.
    const QSignalBlocker block(unitBox);
    // The count checks make repeated calls harmless: the fourth unit is added only once under
    // Erlang B and removed only once otherwise.
    if (carried && unitBox->count() == 3) {
        unitBox->addItem(tr("承载话务量"));
    } else if (!carried && unitBox->count() == 4) {
        if (unitBox->currentIndex() == 3) {
            unitBox->setCurrentIndex(0); // a carried traffic on show becomes erlangs
        }
        unitBox->removeItem(3);
    }
}

void TfrmPlanner::fillGoals() {
    const QSignalBlocker block(goalBox);
    // The previous goal index is kept where it fits: Erlang B's loss goal at index 2 becomes index
    // 1, the figures, under a queue with two goals, and the -1 of an empty box becomes 0.
    const int previous = goalBox->currentIndex();
    goalBox->clear();
    if (tavik::planning::IsQueue(model())) {
        goalBox->addItems({tr("座席数"), tr("服务指标")});
    } else {
        goalBox->addItems({tr("信道数"), tr("话务量"), tr("呼损率")});
    }
    goalBox->setCurrentIndex(std::clamp(previous, 0, goalBox->count() - 1));
}

Model TfrmPlanner::model() const {
    return static_cast<Model>(modelBox->currentData().toInt());
}

QLineEdit* TfrmPlanner::field(const QString& name) const {
    const auto it = fields_.find(name);
    // Null for any key whose input is not a line edit, such as "model" or "around".
    return it == fields_.end() ? nullptr : it->second;
}

bool TfrmPlanner::eventFilter(QObject* watched, QEvent* event) {
    if (watched == table->viewport() && event->type() == QEvent::Resize) {
        // After the view has fitted its scroll bars to the new size.
        QMetaObject::invokeMethod(this, &TfrmPlanner::centreAnswer, Qt::QueuedConnection);
    }
    // Return or Enter in any filtered line edit is consumed here, so it does not reach the
    // dialog's default-button handling.
    if (event->type() == QEvent::KeyPress && qobject_cast<QLineEdit*>(watched)) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            focusNextChild(); // Enter moves on, as Tab does
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmPlanner::showFromMenu() {
    if (!placed_) {
        placeBesideCalculator();
        // Set even when placeBesideCalculator() returned early, so later calls never move the
        // window.
        placed_ = true; // later, where the planner left it
    }
    show();
    raise();
    activateWindow();
}

void TfrmPlanner::comeBack(QWidget* pressed) {
    // A closed file dialog (after its "replace?" question above all) leaves
    // no window active under some window managers.
    raise();
    activateWindow();
    pressed->setFocus(Qt::OtherFocusReason);
}

void TfrmPlanner::placeBesideCalculator() {
    QWidget* calculator = parentWidget();
    // Without a visible parent or a screen the dialog keeps the size and place it already has.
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
    // PlaceBeside works on frame rectangles, so the frame's margins are added to the wanted and
    // minimum sizes and taken off again for resize(): a 1010 by 740 frame around 1000 by 710 adds
    // 10 by 30.
    const QSize margins(outer.width() - inner.width(), outer.height() - inner.height());
    const QRect frame = PlaceBeside(outer, size() + margins, minimumSizeHint() + margins,
                                    screen->availableGeometry());
    resize(frame.size() - margins);
    move(frame.topLeft());
}
