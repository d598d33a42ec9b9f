// The planner window's overflow routing: 8 E on 10 channels and 12 E on 14
// overflowing to a shared group, every method side by side (the losses are
// rows of tests/reference/overflow_reference.tsv and
// overflow_exact_reference.tsv, as erlangb overflow --around prints them),
// the group for a target, parcels added and removed, a bad parcel marked,
// the table's bytes, the chart's series and the English.
#include "overflow_inputs.h"
#include "planner_chart.h"
#include "planner_table.h"
#include "translations.h"
#include "ui_support.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScatterSeries>
#include <QSpinBox>
#include <QTableWidget>

namespace {

// Drives the planner's overflow routing view, in which parcels of channels and traffic overflow to
// a shared group whose loss is worked out by four methods: ERT, Rapp, Hayward and an exact chain.
// open switches a fresh window to that view with two rows on either side of the answer. Each test
// then edits parcel cells, the group's field or the method and goal boxes, and waits in settle for
// the exact method's thread before reading the result label, the details, the table's text and the
// chart's series. Texts are expected in Chinese by default; inEnglish installs English
// translations first, and cleanup restores the C locale.
const QString kSideBySide =
    QStringLiteral("等效随机法 0.0086513；Rapp 0.00945438；Hayward 0.00421713；精确法 0.0105764");
// Peakedness is variance over mean: 5.24417 / 2.37981 gives 2.20361.
const QString kMoments = QStringLiteral("溢出话务均值 2.37981 Erl；方差 5.24417；峰值因子 2.20361");

} // namespace

class PlannerOverflowWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<Windows> w;
    PlannerProbe p;
    // Set by open from the planner; null before that.
    OverflowInputs* o = nullptr;

    void open() {
        w = std::make_unique<Windows>();
        p = w->planner;
        o = p.overflowInputs();
        // The window opens in the question view, and model index 5 of 7 switches it to overflow
        // routing.
        QCOMPARE(p->view(), tavik::planning::FormView::Question);
        p.modelBox()->setCurrentIndex(5);
        QCOMPARE(p.modelBox()->count(), 7);
        QCOMPARE(p->view(), tavik::planning::FormView::Overflow);
        // Two rows on either side of the answer give a five-row table covering 9 to 13 channels
        // around the answer at 11, with the answer in row 2.
        p.aroundBox()->setValue(2);
    }

    // The exact chain's answer, which comes from another thread.
    void settle() { QTRY_VERIFY(!p->busy()); }

    void cell(int parcel, int column, const QString& text) {
        // Edits go straight into the table item, and the tests read the status right afterward, so
        // each edit is expected to be checked at once.
        o->parcels->item(parcel, column)->setText(text);
    }

    // The details as read: a method and its figure are held together by
    // word joiners and no-break spaces, so that a line does not part them.
    QString details() const {
        // With the joiners removed and no-break spaces turned into plain ones, the expected texts
        // can be written with ordinary spaces.
        return p.details()->text().remove(QChar(0x2060)).replace(QChar::Nbsp, QLatin1Char(' '));
    }

    bool marked(int parcel, int column) const {
        // A cell counts as marked if any background is set on it; its colour is not checked.
        return o->parcels->item(parcel, column)->data(Qt::BackgroundRole).isValid();
    }

    QStringList seriesNames() const {
        QStringList names;
        for (QAbstractSeries* s : p.chart()->chart()->series()) {
            names << s->name();
        }
        return names;
    }

    void shoot(const QString& name) {
        // TAVIK_SHOTS names a folder for a picture of the window, to be looked at.
        if (const QString shots = qEnvironmentVariable("TAVIK_SHOTS"); !shots.isEmpty()) {
            // The window is resized to a fixed size first, so every picture has the same shape.
            p->resize(1120, 760);
            p->show();
            QVERIFY(QTest::qWaitForWindowExposed(p));
            QCoreApplication::processEvents();
            p->grab().save(shots + QLatin1Char('/') + name);
        }
    }

private slots:
    // Return in any field or box of the form presses no button: the parcels
    // stay as they are, under either goal.
    void returnAddsNoParcel_data() {
        QTest::addColumn<int>("goal");
        QTest::addColumn<QString>("field"); // the group's, under the goal
        QTest::newRow("loss of the group") << 0 << "overflowChannels";
        QTest::newRow("group for a loss") << 1 << "overflowLoss";
    }

    void returnAddsNoParcel() {
        QFETCH(int, goal);
        QFETCH(QString, field);
        open();
        o->goalBox->setCurrentIndex(goal);
        // The planner is brought up through the form's action, and the test waits for it to take
        // focus so that the key clicks reach it.
        w->form->Planner1->trigger();
        QVERIFY(Windows::WaitForFocus(p));
        // A default or auto-default button could be pressed by Return, so no button may be either.
        for (QPushButton* button : p->findChildren<QPushButton*>()) {
            QVERIFY2(!button->autoDefault() && !button->isDefault(),
                     qPrintable(button->objectName()));
        }
        QStringList pressed;
        for (QWidget* input : p->findChildren<QWidget*>()) {
            const bool field = qobject_cast<QLineEdit*>(input) || qobject_cast<QComboBox*>(input) ||
                               qobject_cast<QSpinBox*>(input) || input == o->parcels;
            // Hidden inputs, such as the group field of the other goal, are skipped, as is the
            // line edit inside a spin box, so each spin box counts once under its own name.
            if (!field || !input->isVisible() ||
                input->parentWidget()->inherits("QAbstractSpinBox")) {
                continue;
            }
            input->setFocus();
            // Both Return and keypad Enter are sent, the second to whichever widget holds focus
            // after the first.
            QTest::keyClick(input, Qt::Key_Return);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
            settle();
            // The two starting parcels must still be there after every input.
            QVERIFY2(o->parcels->rowCount() == 2, qPrintable(input->objectName()));
            pressed << input->objectName();
        }
        // Both lists are sorted, so the order findChildren returns does not matter; the group
        // field listed is the one shown under the row's goal.
        QStringList expected{"around", "method", "model", field, "overflowGoal", "parcelTable"};
        expected.sort();
        pressed.sort();
        QCOMPARE(pressed, expected);
    }

    void cleanup() {
        w.reset();
        InstallTranslations(QLocale::c());
        QLocale::setDefault(QLocale::c());
    }

    void everyMethodSideBySide() {
        open();
        QCOMPARE(p.modelBox()->currentText(), QStringLiteral("溢出路由"));
        QVERIFY(o->channels->isVisibleTo(p));
        QVERIFY(!o->loss->isVisibleTo(p));
        QVERIFY(!p->field("traffic")->isVisibleTo(p));
        QVERIFY(!p.goalBox()->isVisibleTo(p));
        settle();
        QCOMPARE(p.status()->text(), QString());
        // On opening, the result carries the ERT figure, the first of the side-by-side losses.
        QCOMPARE(p.result()->text(), QStringLiteral("呼损率 0.0086513"));
        QCOMPARE(details(), kSideBySide + '\n' + kMoments);
        // The exact method in large type.
        o->methodBox->setCurrentIndex(3);
        settle();
        QCOMPARE(p.result()->text(), QStringLiteral("呼损率 0.0105764"));
        QCOMPARE(p.tableModel()->text({}, QLatin1Char(',')),
                 QStringLiteral("溢出信道数,等效随机法,Rapp,Hayward,精确法\n"
                                "9,0.0297339,0.031402,0.0171277,0.0323638\n"
                                "10,0.0163779,0.0175802,0.0086685,0.0187821\n"
                                "11,0.0086513,0.00945438,0.00421713,0.0105764\n"
                                "12,0.00438749,0.00488912,0.0019774,0.00578559\n"
                                "13,0.00213902,0.00243398,0.000895934,0.00307801\n"));
        QCOMPARE(p.tableModel()->answerRow(), 2);
        // Only the answer row's cell in the selected method's column is highlighted.
        QVERIFY(p.tableModel()->index(2, 4).data(Qt::BackgroundRole).isValid());
        QVERIFY(!p.tableModel()->index(1, 4).data(Qt::BackgroundRole).isValid());
        QCOMPARE(seriesNames(), (QStringList{"等效随机法", "Rapp", "Hayward", "精确法",
                                             "所选方法的呼损率", "答案"}));
        // The last series is the answer's mark at 11 channels; its y is compared within 1e-7
        // because the shown figure is rounded to six digits.
        const auto* mark = static_cast<QScatterSeries*>(p.chart()->chart()->series().constLast());
        QCOMPARE(mark->at(0).x(), 11.0);
        QVERIFY(qAbs(mark->at(0).y() - 0.0105764) < 1e-7);
        shoot(QStringLiteral("overflow.png"));
    }

    void theGroupForATarget() {
        open();
        o->goalBox->setCurrentIndex(1);
        QVERIFY(o->loss->isVisibleTo(p));
        QVERIFY(!o->channels->isVisibleTo(p));
        TypeInto(o->loss, QStringLiteral("0.01"));
        settle();
        QCOMPARE(p.status()->text(), QString());
        // For a 0.01 target each method takes the fewest channels whose loss is below it: ERT 11
        // (0.0086513, where 10 gives 0.0163779), Rapp 11, Hayward 10 (0.0086685) and exact 12
        // (0.00578559, since 11 gives 0.0105764).
        QCOMPARE(p.result()->text(), QStringLiteral("11 条信道"));
        QCOMPARE(details(),
                 "等效随机法 11 条；Rapp 11 条；Hayward 10 条；精确法 12 条\n" + kMoments);
        QCOMPARE(seriesNames(),
                 (QStringList{"等效随机法", "Rapp", "Hayward", "精确法", "目标呼损率", "答案"}));
        // Method index 2 is Hayward, whose 10 channels become both the answer and the table's
        // answer row.
        o->methodBox->setCurrentIndex(2);
        settle();
        QCOMPARE(p.result()->text(), QStringLiteral("10 条信道"));
        QCOMPARE(p.tableModel()->index(p.tableModel()->answerRow(), 0).data().toString(),
                 QStringLiteral("10"));
        shoot(QStringLiteral("overflow-target.png"));
    }

    void parcelsAddedAndRemoved() {
        open();
        QVERIFY(!o->addButton->text().isEmpty());
        QTest::mouseClick(o->addButton, Qt::LeftButton);
        QCOMPARE(o->parcels->rowCount(), 3);
        QCOMPARE(o->parcels->item(2, 0)->text(), QStringLiteral("14")); // a copy of the last
        cell(2, 1, QStringLiteral("5"));
        settle();
        QCOMPARE(p.status()->text(), QString());
        QVERIFY2(details().startsWith(QStringLiteral("等效随机法 0.0")), qPrintable(details()));
        // A fourth parcel is past the exact chain; the approximations answer.
        QTest::mouseClick(o->addButton, Qt::LeftButton);
        settle();
        QVERIFY2(details().contains(QStringLiteral("；精确法：至多 3 个分组\n")),
                 qPrintable(details()));
        // Parcels 4 and 3 are removed by making each one current in turn, which brings back the
        // starting two parcels and their side-by-side losses.
        o->parcels->setCurrentCell(3, 0);
        QTest::mouseClick(o->removeButton, Qt::LeftButton);
        o->parcels->setCurrentCell(2, 0);
        QTest::mouseClick(o->removeButton, Qt::LeftButton);
        QCOMPARE(o->parcels->rowCount(), 2);
        settle();
        QCOMPARE(details(), kSideBySide + '\n' + kMoments);
        QTest::mouseClick(o->removeButton, Qt::LeftButton);
        QCOMPARE(o->parcels->rowCount(), 1);
        QVERIFY(!o->removeButton->isEnabled()); // one is always left
    }

    // "Remove parcel" removes the parcel the cursor is in, whichever it is;
    // the last only when no parcel is current.
    void theCurrentParcelIsRemoved_data() {
        QTest::addColumn<int>("current"); // -1 for none
        QTest::addColumn<QStringList>("left");
        // Each parcel is written as its channels and traffic; the third, added by the test, is 20
        // channels carrying 5 erlangs.
        QTest::newRow("the first") << 0 << QStringList{"14 12", "20 5"};
        QTest::newRow("the middle") << 1 << QStringList{"10 8", "20 5"};
        QTest::newRow("the last") << 2 << QStringList{"10 8", "14 12"};
        QTest::newRow("none current") << -1 << QStringList{"10 8", "14 12"};
    }

    void theCurrentParcelIsRemoved() {
        QFETCH(int, current);
        QFETCH(QStringList, left);
        open();
        QTest::mouseClick(o->addButton, Qt::LeftButton);
        cell(2, 0, QStringLiteral("20"));
        cell(2, 1, QStringLiteral("5"));
        // A row is made current in its traffic column, or the selection is cleared with -1, -1,
        // and the result is checked before the button is pressed.
        o->parcels->setCurrentCell(current, current < 0 ? -1 : 1);
        QCOMPARE(o->parcels->currentRow(), current);
        QTest::mouseClick(o->removeButton, Qt::LeftButton);
        QStringList parcels;
        for (int r = 0; r < o->parcels->rowCount(); ++r) {
            parcels << o->parcels->item(r, 0)->text() + ' ' + o->parcels->item(r, 1)->text();
        }
        QCOMPARE(parcels, left);
        settle();
        QCOMPARE(p.status()->text(), QString());
    }

    void aBadParcelIsMarked() {
        open();
        settle();
        cell(1, 1, QStringLiteral("-3"));
        // The status counts parcels from 1, and only the bad cell is marked.
        QCOMPARE(p.status()->text(), QStringLiteral("第 2 个分组：话务量应 > 0"));
        QVERIFY(marked(1, 1));
        QVERIFY(!marked(1, 0));
        QVERIFY(!marked(0, 1));
        QVERIFY(!p.result()->isEnabled()); // the last answer greyed
        cell(0, 0, QStringLiteral("x"));
        // With two bad parcels the status names the first one, while every bad cell keeps its
        // mark.
        QCOMPARE(p.status()->text(), QStringLiteral("第 1 个分组：信道数不是数字"));
        QVERIFY(marked(0, 0));
        QVERIFY(marked(1, 1));
        cell(0, 0, QStringLiteral("10"));
        cell(1, 1, QStringLiteral("12"));
        QVERIFY(!marked(0, 0) && !marked(1, 1));
        settle();
        QCOMPARE(details(), kSideBySide + '\n' + kMoments);
        // The group's field is marked through an invalid property rather than a cell background.
        TypeInto(o->channels, QStringLiteral("-1"));
        QCOMPARE(p.status()->text(), QStringLiteral("溢出信道数应 >= 0"));
        QVERIFY(o->channels->property("invalid").toBool());
    }

    // Smooth parcels have no equivalent random group; fractional channels
    // no chain; a large chain waits for no one.
    void aMethodWithoutAnAnswerSaysWhy() {
        open();
        cell(0, 0, QStringLiteral("10.5"));
        settle();
        QVERIFY2(details().contains(QStringLiteral("精确法：分组信道数须为整数")),
                 qPrintable(details()));
        // 201 x 301 x 12 states, past the window's bound.
        for (const auto& [parcel, column, text] :
             {std::tuple{0, 0, "200"}, {0, 1, "180"}, {1, 0, "300"}, {1, 1, "280"}}) {
            cell(parcel, column, QLatin1String(text));
        }
        settle();
        QVERIFY2(details().contains(QStringLiteral("精确法：状态过多（726012 个，上限 200000）")),
                 qPrintable(details()));
        // When the selected method has no answer, the result shows a dash and the reason moves to
        // the status.
        o->methodBox->setCurrentIndex(3);
        settle();
        QCOMPARE(p.result()->text(), QStringLiteral("—"));
        QCOMPARE(p.status()->text(), QStringLiteral("精确法：状态过多（726012 个，上限 200000）"));
    }

    void inEnglish() {
        // Translations and the locale are set before open, so the window is built in English.
        InstallTranslations(QLocale(QLocale::English, QLocale::UnitedStates));
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        open();
        QCOMPARE(p.modelBox()->currentText(), QStringLiteral("Overflow routing"));
        settle();
        QCOMPARE(p.result()->text(), QStringLiteral("Loss 0.0086513"));
        QCOMPARE(details(),
                 QStringLiteral("ERT 0.0086513; Rapp 0.00945438; Hayward 0.00421713; Exact "
                                "0.0105764\nOverflow mean 2.37981 Erl; variance 5.24417; "
                                "peakedness 2.20361"));
        QCOMPARE(p.tableModel()->text({}, QLatin1Char(',')).section('\n', 0, 0),
                 QStringLiteral("Overflow channels,ERT,Rapp,Hayward,Exact"));
        o->goalBox->setCurrentIndex(1);
        settle();
        QCOMPARE(p.result()->text(), QStringLiteral("11 channels"));
        QCOMPARE(seriesNames(),
                 (QStringList{"ERT", "Rapp", "Hayward", "Exact", "Target loss", "Answer"}));
        cell(1, 1, QStringLiteral("-3"));
        QCOMPARE(p.status()->text(), QStringLiteral("Parcel 2: Traffic must be above 0"));
        cell(1, 1, QStringLiteral("12"));
        settle();
        shoot(QStringLiteral("overflow-en.png"));
    }
};

int main(int argc, char** argv) {
    return RunWindowTests<PlannerOverflowWindowTest>(argc, argv);
}

#include "planner_overflow_window_test.moc"
