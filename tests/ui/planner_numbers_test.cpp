// The planner writes numbers in one style, as erlangb does: plain decimals
// where they read well, else a lower-case exponent without padding, in the
// locale's decimal mark; in its answers, its tables and the log axes of its
// charts alike.
#include "planner_messages.h"
#include "translations.h"
#include "ui_support.h"

#include <QCategoryAxis>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QLogValueAxis>

namespace {

// Checks one number style across the planner: PlannerMessages::Number is compared with a table of
// expected texts, and the same style is then looked for where it reaches the window, in a blocking
// answer, in the channel table and in the decade labels of the overflow chart's log axis. Every
// case is repeated over the locales in kLocales, with C and English expecting a point and German a
// comma. The window tests build a fresh Windows under the row's locale, and cleanup restores the C
// locale and its translations so that no row sees another row's settings.
const QLocale kEnglish(QLocale::English, QLocale::UnitedStates);
const QLocale kGerman(QLocale::German, QLocale::Germany);

// The locales pinned: the C locale, English and German, with their marks.
const struct {
    const char* name;
    // Held by reference; number_data picks the comma texts by comparing this with kGerman, so only
    // an entry equal to kGerman is expected to use commas.
    const QLocale& locale;
} kLocales[] = {{"C", QLocale::c()}, {"en", kEnglish}, {"de", kGerman}};

} // namespace

class PlannerNumbersTest : public QObject {
    Q_OBJECT

    std::unique_ptr<Windows> w;
    // Refers to the planner of w, so cleanup clears it once w is gone.
    PlannerProbe p;

    // Translations and the default locale are set before the windows are built, so that the
    // windows are built under the row's locale.
    void open(const QLocale& locale) {
        InstallTranslations(locale);
        QLocale::setDefault(locale);
        w = std::make_unique<Windows>();
        p = w->planner;
    }

    void set(const QString& name, const QString& text) {
        QLineEdit* edit = p->field(name);
        QVERIFY2(edit, qPrintable(name));
        edit->setText(text);
    }

    // Columns shared by the two window tests: the locale and its decimal mark, from which the
    // expected texts are assembled.
    static void addLocales() {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("mark");
    }

private slots:
    // Runs after every row, so a row that fails partway still leaves behind the C locale and no
    // window.
    void cleanup() {
        w.reset();
        p = nullptr;
        InstallTranslations(QLocale::c());
        QLocale::setDefault(QLocale::c());
    }

    void number_data() {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("format");
        QTest::addColumn<int>("precision");
        QTest::addColumn<QString>("text");
        // Each number has two expected texts, and together they show the style: 7.29927e-05 is
        // written 7.29927e-5 with the exponent's zero dropped, 2e16 keeps its plus sign as 2e+16,
        // and 999999.7 rounded to six significant digits becomes 1000000, still written as a plain
        // decimal.
        const struct {
            double value;
            char format;
            int precision;
            const char* point; // under C and English
            const char* comma; // under German
        } numbers[] = {
            {0.001, 'g', 6, "0.001", "0,001"},
            {1e-5, 'g', 6, "1e-5", "1e-5"},
            {7.83594e-12, 'g', 6, "7.83594e-12", "7,83594e-12"},
            {123456789, 'g', 6, "123456789", "123456789"},
            {0.5, 'g', 6, "0.5", "0,5"},
            {0.000510986, 'g', 6, "0.000510986", "0,000510986"},
            {7.29927e-05, 'g', 6, "7.29927e-5", "7,29927e-5"},
            {-1.5e-7, 'g', 6, "-1.5e-7", "-1,5e-7"},
            {999999.7, 'g', 6, "1000000", "1000000"},
            {1028.84988892, 'g', 6, "1028.85", "1028,85"},
            {2e16, 'g', 6, "2e+16", "2e+16"},
            {1e8, 'g', 15, "100000000", "100000000"},
            {0.01, 'g', 15, "0.01", "0,01"},
            {1e-20, 'g', 15, "1e-20", "1e-20"},
            {1028.84988892, 'f', 4, "1028.8499", "1028,8499"},
            {7.835937, 'f', 2, "7.84", "7,84"},
        };
        for (const auto& [name, locale] : kLocales) {
            for (const auto& n : numbers) {
                const QString text = QString::fromLatin1(locale == kGerman ? n.comma : n.point);
                // Rows are named by the locale, the point text, the format and the precision, for
                // example "de 0.5 g6".
                QTest::addRow("%s %s %c%d", name, n.point, n.format, n.precision)
                    << locale << n.value << QString(QLatin1Char(n.format)) << n.precision << text;
            }
        }
    }
    void number() {
        QFETCH(QLocale, locale);
        QFETCH(double, value);
        QFETCH(QString, format);
        QFETCH(int, precision);
        QFETCH(QString, text);
        // The default locale is set for this row alone, since Number is expected to take its
        // decimal mark from it; cleanup resets it.
        QLocale::setDefault(locale);
        QCOMPARE(PlannerMessages::Number(value, format.at(0).toLatin1(), precision), text);
    }

    // A tiny blocking in the answer, and in the table around the channels.
    void answerAndTable_data() {
        addLocales();
        for (const auto& [name, locale] : kLocales) {
            // The mark is the locale's own decimal point: a point for C and English, a comma for
            // German.
            QTest::newRow(name) << locale << QString(locale.decimalPoint());
        }
    }
    void answerAndTable() {
        QFETCH(QLocale, locale);
        QFETCH(QString, mark);
        open(locale);
        p.goalBox()->setCurrentIndex(2); // the blocking of a count
        set("traffic", "1");
        set("channels", "20");
        QCOMPARE(p.status()->text(), QString());
        // One erlang on 20 channels blocks about 1.5121e-19. Only the end of the label is checked,
        // so its wording may change, but the number must keep the lower-case, unpadded exponent
        // and the locale's mark.
        QVERIFY2(p.result()->text().endsWith(" 1" + mark + "5121e-19"),
                 qPrintable(p.result()->text()));
        p.goalBox()->setCurrentIndex(0); // the channels for a loss
        set("loss", "0" + mark + "00001");
        QCOMPARE(p.status()->text(), QString());
        QStringList blocking;
        // The table's first column holds channel counts and its second the blocking. Rows 6 to 9
        // are picked because they cross the switch from a plain decimal, 0.000510986 at 6
        // channels, to exponents from 7.29927e-5 at 7 channels onward.
        for (int r = 0; r < p.tableModel()->rowCount(); ++r) {
            const QString channels = p.tableModel()->index(r, 0).data().toString();
            if (channels == "6" || channels == "7" || channels == "8" || channels == "9") {
                blocking << p.tableModel()->index(r, 1).data().toString();
            }
        }
        QCOMPARE(blocking, (QStringList{"0" + mark + "000510986", "7" + mark + "29927e-5",
                                        "9" + mark + "124e-6", "1" + mark + "01378e-6"}));
    }

    // The overflow chart's log axis for a target of 0.001: its decades in
    // the window's numbers, never QLocale's "1E-05".
    void overflowAxisLabels_data() {
        addLocales();
        for (const auto& [name, locale] : kLocales) {
            QTest::newRow(name) << locale << QString(locale.decimalPoint());
        }
    }
    void overflowAxisLabels() {
        QFETCH(QLocale, locale);
        QFETCH(QString, mark);
        open(locale);
        // Model index 5 is the overflow routing view, and goal index 1 asks for the group that
        // meets a target loss.
        p.modelBox()->setCurrentIndex(5);
        QCOMPARE(p->view(), tavik::planning::FormView::Overflow);
        OverflowInputs* o = p.overflowInputs();
        o->goalBox->setCurrentIndex(1);
        TypeInto(o->loss, "0" + mark + "001");
        // The answer comes from another thread, so the test waits until the window is no longer
        // busy before reading it.
        QTRY_VERIFY(!p->busy());
        QCOMPARE(p.status()->text(), QString());
        QChart* c = p.chart()->chart();
        // The log axis draws no labels of its own; its decades are written by a category axis
        // named decadeLabels, which the loop below finds among the vertical axes.
        const auto* log = qobject_cast<QLogValueAxis*>(c->axes(Qt::Vertical).value(0));
        QVERIFY(log);
        QVERIFY(!log->labelsVisible());
        QCategoryAxis* labels = nullptr;
        for (QAbstractAxis* axis : c->axes(Qt::Vertical)) {
            if (axis->objectName() == QLatin1String("decadeLabels")) {
                labels = qobject_cast<QCategoryAxis*>(axis);
            }
        }
        QVERIFY(labels);
        // From 0.0001 upward a decade is written as a plain decimal; below that it is written as
        // an exponent.
        const QStringList decades{"1e-5", "0" + mark + "0001", "0" + mark + "001",
                                  "0" + mark + "01"};
        QCOMPARE(labels->categoriesLabels(), decades);
        // As drawn, beside the curves: the decades and no other exponent.
        p->resize(1000, 700);
        p->show();
        QVERIFY(QTest::qWaitForWindowExposed(p));
        // A few rounds of events and a grab of the view come before the scene is read, so that its
        // text items reflect a layout and a render.
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
        }
        p.chart()->grab();
        QStringList drawn;
        for (QGraphicsItem* item : p.chart()->scene()->items()) {
            if (auto* text = dynamic_cast<QGraphicsTextItem*>(item); text && text->isVisible()) {
                drawn << text->toPlainText();
            }
        }
        for (const QString& decade : decades) {
            QVERIFY2(drawn.contains(decade), qPrintable(drawn.join('|')));
        }
        // Every visible text item is checked, so a title or legend containing a capital E, or any
        // exponent padded with a zero, would also fail here.
        for (const QString& text : drawn) {
            QVERIFY2(!text.contains(QLatin1Char('E')) && !text.contains(QLatin1String("e-0")),
                     qPrintable(text));
        }
        // TAVIK_SHOTS names a folder for a picture of the chart, to be looked at.
        if (const QString shots = qEnvironmentVariable("TAVIK_SHOTS"); !shots.isEmpty()) {
            p->grab().save(shots + QStringLiteral("/overflow-axis-") + locale.name() +
                           QStringLiteral(".png"));
        }
    }
};

int main(int argc, char** argv) {
    return RunWindowTests<PlannerNumbersTest>(argc, argv);
}
#include "planner_numbers_test.moc"
