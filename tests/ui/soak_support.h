// The soak test's random inputs, the boxes it may meet, and its record of
// what it did.
#pragma once

#include "Memo.h"
#include "application.h"
#include "tavik/calculator.h"

#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <map>
#include <random>

// A field text: a figure a planner would type, one at a limit, or junk.
inline QString RandomFieldText(std::mt19937& rng, const QString& separator) {
    const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    const auto chance = [&](int percent) { return pick(100) < percent; };

    static const QStringList kSpecial = {
        "",          " ",          "0",           "-0",
        "1",         "15",         "1474",        "1475",
        "1755",      "2147483647", "-2147483648", "2147483648",
        "$FFFFFFFF", "0x80000000", "x7fffffff",   "$",
        "0x",        "-$1",        "0.05",        "0.5",
        "0.50001",   "-0.1",       "1e500",       "1e4999",
        "1e-4999",   "1e5000",     "-1e4932",     "1.18973149535723177e4932",
        "1e-4951",   "1e",         "1e+",         ".",
        "-.",        "NaN",        "inf",         "1,5",
        "1.5",       "1٫5",        "\t1",         "１２",
        "1 ",        " 1",         "1 2",         "0.0000000000000000001",
        "话务量",    "1e-400",     "1e400",       "99999999999999999999",
        "0.02",      "10",         "500",         "1000",
        "5"};
    switch (pick(6)) {
    case 0:
    case 1:
        return kSpecial[pick(kSpecial.size())];
    case 2: { // a figure in any magnitude, with the locale's separator
        const double mantissa = std::uniform_real_distribution<double>(0, 10)(rng);
        QString text = QString::number(mantissa, 'f', pick(6));
        text.replace('.', separator);
        if (chance(30)) {
            text += QStringLiteral("e%1").arg(pick(40) - 20);
        }
        return chance(10) ? "-" + text : text;
    }
    case 3: // a channel count
        return QString::number(pick(chance(80) ? 200 : 3000));
    case 4: { // characters of numbers, in any order
        static const QString kChars = QStringLiteral("0123456789.,eE+-$xX 5");
        QString text;
        for (int n = pick(12); n > 0; --n) {
            text += kChars[pick(kChars.size())];
        }
        return text;
    }
    default: { // a very long figure
        QString text(1 + pick(600), QChar(char16_t(u'0' + pick(10))));
        if (chance(50)) {
            text += separator + QString(pick(600), u'7');
        }
        if (chance(50)) {
            text += QStringLiteral("e%1").arg(pick(1200) - 600);
        }
        return text;
    }
    }
}

// What a box may say: the field rules' messages and the errors the
// commands can raise, with the error box's period.
inline bool ExpectedBoxText(const QString& text) {
    static const QSet<QString> kTexts = [] {
        QSet<QString> texts = {QString::fromUtf8(kReplaceUnreadableText),
                               QString::fromUtf8(tavik::kInputErrorText),
                               QString::fromUtf8(tavik::kNeedChannelsText),
                               QString::fromUtf8(tavik::kLossTooHighText)};
        for (const tavik::Error& error :
             std::initializer_list<tavik::Error>{tavik::EOverflow(), tavik::EZeroDivide(),
                                                 tavik::EInvalidOp(), tavik::EIntOverflow()}) {
            texts.insert(ErrorBoxText(QString::fromUtf8(error.what())));
        }
        return texts;
    }();
    // The conversions' own messages, with any text where they quote it.
    static const QRegularExpression kConversion = [] {
        QStringList forms;
        for (const auto& read : std::initializer_list<std::function<void()>>{
                 [] { tavik::ReadReal("QQQ", "."); }, [] { tavik::ReadInteger("QQQ"); }}) {
            try {
                read();
            } catch (const tavik::EConvertError& e) {
                forms << QRegularExpression::escape(QString::fromUtf8(e.what()))
                             .replace(QStringLiteral("QQQ"), QStringLiteral(".*"));
            }
        }
        return QRegularExpression(QStringLiteral("^(%1)\\.?$").arg(forms.join(u'|')),
                                  QRegularExpression::DotMatchesEverythingOption);
    }();
    return kTexts.contains(text) || kConversion.match(text).hasMatch();
}

// The x87 control word: the engine's rounding depends on it staying put.
inline uint16_t ControlWord() {
    uint16_t cw;
    asm volatile("fnstcw %0" : "=m"(cw));
    return cw;
}

// The offscreen platform warns each time a window asks to be raised or to
// grab the keyboard; thousands of those would bury everything else.
inline void QuietenOffscreenWarnings() {
    static QtMessageHandler previous = nullptr;
    previous = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext& context, const QString& message) {
            if (type == QtWarningMsg &&
                message.startsWith(QLatin1String("This plugin does not support"))) {
                return;
            }
            previous(type, context, message);
        });
}

inline int EnvNumber(const char* name, int fallback) {
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok ? value : fallback;
}

// Types the text key by key; characters beyond Latin-1 come as key events
// carrying only their text, as an input method's would.
inline void TypeText(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() >= 0x20 && c.unicode() < 0x7F) {
            QTest::keyClick(widget, c.toLatin1());
        } else {
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), {});
        }
    }
}

// What a soak run did: the last actions, for a failure's report, and how
// often each kind of action came, for the summary. TAVIK_SOAK_TRACE prints
// every action as it happens.
class SoakTrail {
public:
    void setSeed(int seed) { seed_ = seed; }
    void count(const QString& kind) { ++counts_[kind]; }

    void note(const QString& action) {
        count(action.section(' ', 0, 0));
        last_.push_back(action);
        if (trace_) {
            qInfo().noquote() << action.left(80);
        }
        if (last_.size() > 12) {
            last_.pop_front();
        }
    }

    QByteArray report(const QString& what) const {
        const auto name = [](const QObject* object) {
            return object ? object->objectName() : QStringLiteral("none");
        };
        QString text = what + QStringLiteral("\nseed %1; focus window %2, popup %3, modal %4")
                                  .arg(seed_)
                                  .arg(name(QGuiApplication::focusWindow()),
                                       name(QApplication::activePopupWidget()),
                                       name(QApplication::activeModalWidget()));
        text += QStringLiteral("; last actions:");
        for (const QString& action : last_) {
            text += QStringLiteral("\n  ") + action.left(200);
        }
        return text.toUtf8();
    }

    QString summary(int actions) const {
        QString text = QStringLiteral("seed %1, %2 actions:").arg(seed_).arg(actions);
        for (const auto& [kind, n] : counts_) {
            text += QStringLiteral(" %1 %2;").arg(kind).arg(n);
        }
        return text;
    }

private:
    int seed_ = 0;
    bool trace_ = qEnvironmentVariableIsSet("TAVIK_SOAK_TRACE");
    std::deque<QString> last_;
    std::map<QString, int> counts_;
};
