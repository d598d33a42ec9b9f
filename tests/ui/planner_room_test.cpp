// The planner's charts and tables with room at the window's default size:
// the legend beneath the plot in lines of whole names, no axis label cut
// short in English, the plot across most of the chart; the left pane as wide
// as its table needs, up to half the window, and where the planner last
// dragged it.
#include "planner_chart.h"
#include "translations.h"
#include "ui_support.h"

#include <QAbstractSeries>
#include <QChart>
#include <QComboBox>
#include <QGraphicsTextItem>
#include <QScrollBar>
#include <QSplitter>

namespace {

const QLocale kEnglish(QLocale::English, QLocale::UnitedStates);

const char kDay[] = QT_TESTCASE_SOURCEDIR "/../docs/examples/day.csv";

// Qt's charts cut a text short with three dots.
bool Elided(const QString& text) {
    return text.contains(QStringLiteral("...")) || text.contains(QChar(0x2026));
}

} // namespace

class PlannerRoomTest : public QObject {
    Q_OBJECT

    std::unique_ptr<Windows> w;
    PlannerProbe p;

    void make(const QSize& size = {}) {
        w = std::make_unique<Windows>();
        p = w->planner;
        if (size.isValid()) {
            p->resize(size);
        }
        p->show();
        QVERIFY(QTest::qWaitForWindowExposed(p));
    }

    void settle() {
        QTRY_VERIFY_WITH_TIMEOUT(!p->busy(), 60000);
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
        }
        p.chart()->grab(); // the chart lays its axes out as it paints
    }

    // Opens the sample day, or chooses a form and fills its fields.
    void choose(const QString& form) {
        if (form == QLatin1String("day")) {
            p.modelBox()->setCurrentIndex(6);
            QVERIFY(p->openDay(QString::fromLatin1(kDay)));
        } else if (form == QLatin1String("overflow")) {
            p.modelBox()->setCurrentIndex(5);
        } else if (form == QLatin1String("erlang a")) {
            p.modelBox()->setCurrentIndex(3);
            p->field("traffic")->setText(QStringLiteral("10"));
            p->field("patience")->setText(QStringLiteral("120"));
        } else {
            p.modelBox()->setCurrentIndex(0);
            p->field("traffic")->setText(QStringLiteral("1000"));
        }
        settle();
        QCOMPARE(p.status()->text(), QString());
    }

    QStringList chartTexts() const {
        QStringList all;
        for (QGraphicsItem* item : p.chart()->scene()->items()) {
            if (auto* text = dynamic_cast<QGraphicsTextItem*>(item); text && text->isVisible()) {
                all << text->toPlainText();
            }
        }
        return all;
    }

    QSplitter* panes() const { return p->findChild<QSplitter*>(QStringLiteral("panes")); }

    // Drags the panes' handle by dx, as a hand would.
    void drag(int dx) {
        QSplitterHandle* handle = panes()->handle(1);
        const QPoint from(handle->width() / 2, handle->height() / 2);
        const auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
            QMouseEvent e(type, at, handle->mapToGlobal(at), Qt::LeftButton, buttons,
                          Qt::NoModifier);
            QApplication::sendEvent(handle, &e);
        };
        send(QEvent::MouseButtonPress, from, Qt::LeftButton);
        send(QEvent::MouseMove, from + QPoint(dx / 2, 0), Qt::LeftButton);
        send(QEvent::MouseMove, from + QPoint(dx, 0), Qt::LeftButton);
        send(QEvent::MouseButtonRelease, from + QPoint(dx, 0), Qt::NoButton);
    }

private slots:
    void cleanup() {
        w.reset();
        InstallTranslations(QLocale::c());
        QLocale::setDefault(QLocale::c());
        QSettings(QStringLiteral("tavik"), QStringLiteral("planner")).clear();
    }

    void englishChartsHaveRoom_data() {
        QTest::addColumn<QString>("form");
        QTest::newRow("day plan") << "day";
        QTest::newRow("overflow routing") << "overflow";
        QTest::newRow("Erlang A") << "erlang a";
        QTest::newRow("Erlang B") << "erlang b";
    }

    // At the default size in English: every label and title of the chart
    // whole, the legend's names whole in lines beneath the plot, and the
    // plot across more than half the chart.
    void englishChartsHaveRoom() {
        QFETCH(QString, form);
        InstallTranslations(kEnglish);
        QLocale::setDefault(kEnglish);
        make();
        QCOMPARE(p->size(), QSize(1120, 760));
        choose(form);
        QChart* c = p.chart()->chart();
        QVERIFY(!c->series().isEmpty());
        const QStringList texts = chartTexts();
        QVERIFY(texts.size() > 4);
        for (const QString& text : texts) {
            QVERIFY2(!Elided(text), qPrintable(text));
        }
        QVERIFY2(c->plotArea().width() > c->size().width() / 2,
                 qPrintable(QString::number(c->plotArea().width())));
        QStringList names, laid;
        for (const QAbstractSeries* s : c->series()) {
            if (!s->name().isEmpty()) {
                names << s->name();
            }
        }
        for (const QStringList& line : p.chart()->legendLines()) {
            laid << line;
        }
        QCOMPARE(laid, names);
        QVERIFY(!c->legend()->isVisible()); // Qt's, which cuts names short
    }

    void aNarrowChartWrapsItsLegend_data() {
        QTest::addColumn<QString>("form");
        QTest::newRow("day plan") << "day";
        QTest::newRow("overflow routing") << "overflow";
    }

    // The legend wraps when its names outgrow a narrow chart, and stays
    // beneath the plot; the intervals named along the bottom are fewer.
    void aNarrowChartWrapsItsLegend() {
        QFETCH(QString, form);
        InstallTranslations(kEnglish);
        QLocale::setDefault(kEnglish);
        make({1120, 760});
        choose(form);
        panes()->setSizes({820, 300});
        settle();
        const QList<QStringList> lines = p.chart()->legendLines();
        QVERIFY2(lines.size() > 1, qPrintable(QString::number(lines.size())));
        const QStringList texts = chartTexts();
        QVERIFY(texts.size() > 4);
        for (const QString& text : texts) {
            QVERIFY2(!Elided(text), qPrintable(text));
        }
    }

    void theTableGetsItsRoom_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("half"); // the table wants more than half the window
        QTest::newRow("day plan, 1600 px") << "day" << 1600 << true;
        QTest::newRow("Erlang B, 1600 px") << "erlang b" << 1600 << false;
        QTest::newRow("day plan, 1200 px") << "day" << 1200 << true;
    }

    // The left pane is as wide as its table's columns whole, up to half the
    // window, where the table scrolls.
    void theTableGetsItsRoom() {
        QFETCH(QString, form);
        QFETCH(int, width);
        QFETCH(bool, half);
        make({width, 860});
        choose(form);
        const QList<int> sizes = panes()->sizes();
        const int both = sizes.value(0) + sizes.value(1);
        QVERIFY(both > width - 40);
        if (half) {
            QCOMPARE(sizes.value(0), both / 2);
            QVERIFY(p.table()->horizontalScrollBar()->maximum() > 0);
        } else {
            QVERIFY2(sizes.value(0) < both / 2, qPrintable(QString::number(sizes.value(0))));
            QCOMPARE(p.table()->horizontalScrollBar()->maximum(), 0);
        }
    }

    // TAVIK_SHOTS names a folder for pictures of the window, to be looked at:
    // the day plan and overflow routing in both languages, at the default
    // size and at 1600 by 1000.
    void pictures_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<bool>("english");
        QTest::addColumn<QSize>("size");
        for (const char* form : {"day", "overflow"}) {
            for (const bool english : {false, true}) {
                for (const QSize& size : {QSize(), QSize(1600, 1000)}) {
                    const QString name =
                        QStringLiteral("%1-%2-%3")
                            .arg(QLatin1String(form),
                                 english ? QStringLiteral("en") : QStringLiteral("zh"),
                                 size.isValid() ? QStringLiteral("1600x1000")
                                                : QStringLiteral("default"));
                    QTest::newRow(qPrintable(name)) << QString::fromLatin1(form) << english << size;
                }
            }
        }
    }
    void pictures() {
        const QString shots = qEnvironmentVariable("TAVIK_SHOTS");
        if (shots.isEmpty()) {
            return;
        }
        QFETCH(QString, form);
        QFETCH(bool, english);
        QFETCH(QSize, size);
        const QLocale locale = english ? kEnglish : QLocale(QLocale::Chinese, QLocale::China);
        InstallTranslations(locale);
        QLocale::setDefault(locale);
        make(size);
        choose(form);
        p->grab().save(shots + QLatin1Char('/') + QString::fromLatin1(QTest::currentDataTag()) +
                       QStringLiteral(".png"));
    }

    // A dragged handle is kept, for this window and the next one.
    void thePanesStayWhereDragged() {
        make({1600, 860});
        choose(QStringLiteral("day"));
        const int fitted = panes()->sizes().value(0);
        drag(-200);
        const int dragged = panes()->sizes().value(0);
        QVERIFY2(dragged < fitted - 150, qPrintable(QString::number(dragged)));
        p.modelBox()->setCurrentIndex(0); // another table
        settle();
        QCOMPARE(panes()->sizes().value(0), dragged);
        make({1600, 860});
        choose(QStringLiteral("day"));
        QCOMPARE(panes()->sizes().value(0), dragged);
    }
};

int main(int argc, char** argv) {
    return RunWindowTests<PlannerRoomTest>(argc, argv);
}

#include "planner_room_test.moc"
