// The planner in English: under an English or a German locale no Chinese is
// left in it, its accelerator letters stay unique, and a decimal comma does
// not upset its own defaults. Qt's catalogue follows the language too.
#include "mnemonics.h"
#include "planner_english_support.h"

#include <QPushButton>

#include <map>

// Uses the same fixture as the answers test. Every form is checked for CJK text under English and
// German, mnemonic letters are checked in English and Chinese, and translation catalogues are
// looked up directly.
class PlannerEnglishTest : public QObject, PlannerEnglishFixture {
    Q_OBJECT

private slots:
    void cleanup() { closeWindows(); }

    // everyForm expects an empty status for each form except Erlang C figures in calls, whose
    // defaults overload 15 agents.
    void noChineseLeft_data() { everyForm(); }
    void noChineseLeft() {
        QFETCH(int, model);
        QFETCH(int, goal);
        QFETCH(int, unit);
        QFETCH(QString, status);
        open(kEnglish);
        choose(model, goal, unit);
        QCOMPARE(p.status()->text(), status);
        // A form whose defaults fail may show no table or chart, so those checks run only when the
        // status is empty.
        if (status.isEmpty()) { // the table and the chart are there to read
            QVERIFY(p.tableModel()->columnCount() > 0);
            QVERIFY(!p.chart()->chart()->series().isEmpty());
            QVERIFY(!p.chart()->chart()->axes().isEmpty());
        }
        // shownTexts prefixes each text with where it came from. HasCjk flags code points in
        // U+3000–U+9FFF and U+FF00–U+FFEF, so a failure message names both the text and its place.
        for (const QString& text : shownTexts()) {
            QVERIFY2(!HasCjk(text), qPrintable(text));
        }
    }

    // Each caption shown at once claims a letter of its own, in either
    // language.
    void lettersUnique_data() {
        // Row tags read like "en/Erlang B/channels/Erl". Chinese rows use kChinese and English
        // rows kEnglish.
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("goal");
        QTest::addColumn<int>("unit");
        for (const auto& [language, locale] : {std::pair{"en", kEnglish}, {"zh", kChinese}}) {
            for (const Form& f : EveryForm()) {
                QTest::addRow("%s/%s", language, f.tag.constData())
                    << locale << f.model << f.goal << f.unit;
            }
        }
    }
    void lettersUnique() {
        QFETCH(QLocale, locale);
        QFETCH(int, model);
        QFETCH(int, goal);
        QFETCH(int, unit);
        open(locale);
        choose(model, goal, unit);
        // owners keeps the first caption to claim each letter. emplace returns false on a repeat,
        // and the failure names both captions.
        std::map<QChar, QString> owners;
        int captions = 0;
        for (const QWidget* widget : p->findChildren<QWidget*>()) {
            if (!widget->isVisibleTo(p)) {
                continue;
            }
            QString caption;
            // Only labels with a buddy count, since their accelerator moves focus to the buddy.
            // Push buttons always count.
            if (const auto* label = qobject_cast<const QLabel*>(widget); label && label->buddy()) {
                caption = label->text();
            } else if (const auto* button = qobject_cast<const QPushButton*>(widget)) {
                caption = button->text();
            } else {
                continue;
            }
            ++captions;
            const QChar letter = Mnemonics::LetterOf(caption);
            // A null letter fails the check, so every counted caption must carry an accelerator.
            QVERIFY2(!letter.isNull(), qPrintable(caption));
            const auto [it, fresh] = owners.emplace(letter, caption);
            QVERIFY2(fresh, qPrintable(caption + QStringLiteral(" and ") + it->second));
        }
        // The floor stops the loop passing with too few captions counted, for instance if hidden
        // widgets left almost none.
        QVERIFY(captions >= 8); // model, goal, range, the table and three buttons at least
    }

    // German words nothing of the planner's: it speaks English, writes its
    // defaults with a decimal comma and reads them back.
    void germanDefaults_data() { everyForm(); }
    void germanDefaults() {
        QFETCH(int, model);
        QFETCH(int, goal);
        QFETCH(int, unit);
        QFETCH(QString, status);
        open(kGerman);
        // These are read before choose, as the window first fills them in. period's 3600 shows no
        // digit grouping under German.
        QCOMPARE(p->field("loss")->text(), QStringLiteral("0,01"));
        QCOMPARE(p->field("serviceLevel")->text(), QStringLiteral("0,8"));
        QCOMPARE(p->field("period")->text(), QStringLiteral("3600"));
        choose(model, goal, unit);
        QCOMPARE(p.status()->text(), status);
        for (const QString& text : shownTexts()) {
            QVERIFY2(!HasCjk(text), qPrintable(text));
        }
    }

    // Same Erlang B question as the answers test: the whole count "1029 channels" is unchanged,
    // and only the decimal mark in the details turns to a comma.
    void germanAnswer() {
        open(kGerman);
        QCOMPARE(p->windowTitle(), QStringLiteral("Tavik — Planner"));
        set("traffic", "1000");
        set("loss", "0,01");
        QCOMPARE(p.status()->text(), QString());
        QCOMPARE(p.result()->text(), QStringLiteral("1029 channels"));
        QCOMPARE(p.details()->text(),
                 QStringLiteral("Exact 1028,8499; Blocking 0,00994189; Traffic 1000,0000 Erl"));
        set("loss", "0.01"); // the other mark is no number here
        // A field that does not parse names its caption in the status, here Blocking.
        QCOMPARE(p.status()->text(), QStringLiteral("Blocking is not a number"));
    }

    // Each language's catalogues, ours and Qt's, as InstallTranslations
    // leaves them.
    void catalogues_data() {
        // Context is the translation context: QPlatformTheme for Qt's own buttons, PlannerWindow
        // or PlannerMessages for the planner. Under C and zh the planner's source text comes back
        // unchanged; English translates it. German gets the planner in English but Qt's buttons in
        // German.
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("context");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("expected");
        QTest::newRow("zh Qt's button") << kChinese << "QPlatformTheme"
                                        << "&Yes"
                                        << "是(&Y)";
        QTest::newRow("zh Qt's file dialog") << kChinese << "QFileDialog"
                                             << "Save As"
                                             << "另存为";
        QTest::newRow("zh planner") << kChinese << "PlannerWindow"
                                    << "复制(&Y)"
                                    << "复制(&Y)";
        QTest::newRow("C planner") << QLocale::c() << "PlannerWindow"
                                   << "复制(&Y)"
                                   << "复制(&Y)";
        QTest::newRow("C Qt's button") << QLocale::c() << "QPlatformTheme"
                                       << "&Yes"
                                       << "是(&Y)";
        QTest::newRow("en planner") << kEnglish << "PlannerWindow"
                                    << "复制(&Y)"
                                    << "Cop&y";
        QTest::newRow("en Qt's button") << kEnglish << "QPlatformTheme"
                                        << "&Yes"
                                        << "&Yes";
        QTest::newRow("de planner") << kGerman << "PlannerMessages"
                                    << "%1应 < 1"
                                    << "%1 must be below 1";
        QTest::newRow("de Qt's button") << kGerman << "QPlatformTheme"
                                        << "&Yes"
                                        << "&Ja";
    }
    void catalogues() {
        QFETCH(QLocale, locale);
        QFETCH(QString, context);
        QFETCH(QString, source);
        QFETCH(QString, expected);
        // No window is built; only the catalogues InstallTranslations leaves are queried. cleanup
        // still resets them afterwards.
        InstallTranslations(locale);
        QCOMPARE(QCoreApplication::translate(qPrintable(context), qPrintable(source)), expected);
    }
};

int main(int argc, char** argv) {
    return RunWindowTests<PlannerEnglishTest>(argc, argv);
}
#include "planner_english_test.moc"
