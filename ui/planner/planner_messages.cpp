#include "planner_messages.h"

#include "tavik/planning/bounds.h"
#include "tavik/planning/text.h"

#include <QCoreApplication>
#include <QLocale>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

using tavik::planner::Rule;
using tavik::planning::Input;

namespace {

// Limits keep up to 15 significant digits in the locale's mark.
QString Limit(double v) {
    return PlannerMessages::Number(v, 'g', 15);
}

// A bound as the core's messages write it, whatever the locale.
QString Plain(double v) {
    return QString::fromStdString(tavik::planning::ShortestDouble(v));
}

} // namespace

// With 'f', QLocale's fixed notation without group separators, so 12345.678 at precision 2 gives
// 12345.68 in the locale's mark. Any other format takes the general path below.
QString PlannerMessages::Number(double v, char format, int precision) {
    if (format == 'f') {
        QLocale locale;
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
        return locale.toString(v, 'f', precision);
    }
    // Not QLocale's 'g', which writes the locale's "E" and pads the exponent:
    // erlangb's, with the whole part always in full.
    const double size = std::fabs(v);
    // From 1 up to kPlainDecimalLimit the precision grows to the whole part's digit count: 1234567
    // at precision 6 gets 7 digits and reads 1234567, not 1.23457e+06.
    const bool whole = size >= 1 && size < tavik::planning::kPlainDecimalLimit;
    int digits = whole ? std::max(precision, static_cast<int>(std::log10(size)) + 1) : precision;
    char buf[64];
    auto end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, digits).ptr;
    // For example 999999.7 at precision 6 rounds to 1e+06; rewritten as fixed with no decimals it
    // reads 1000000.
    if (whole && std::find(buf, end, 'e') != end) { // rounded up to the next power of ten
        end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 0).ptr;
    }
    std::string text(buf, end);
    if (const std::size_t e = text.find('e'); e != std::string::npos) {
        // "1.5e-07" as "1.5e-7"
        const std::size_t from = e + 2;
        // from skips the 'e' and the sign to_chars always writes; the min keeps at least one
        // exponent digit.
        const std::size_t zeros = text.find_first_not_of('0', from) - from;
        text.erase(from, std::min(zeros, text.size() - from - 1));
    }
    QString number = QString::fromStdString(text);
    // to_chars always writes '.', so the locale's mark is swapped in afterwards.
    return number.replace(QLatin1Char('.'), QLocale().decimalPoint());
}

// A value outside the listed inputs gets an empty name.
QString PlannerMessages::InputName(Input input) {
    switch (input) {
    case Input::Traffic:
        return tr("话务量");
    case Input::Channels:
        return tr("信道数");
    case Input::Loss:
        return tr("呼损率");
    case Input::Retry:
        return tr("重试率");
    case Input::Sources:
        return tr("源数");
    case Input::Agents:
        return tr("座席数");
    case Input::HandlingTime:
        return tr("平均处理时长");
    case Input::HoldingTime:
        return tr("平均时长");
    case Input::AnswerTime:
        return tr("应答时限");
    case Input::ServiceLevel:
        return tr("服务水平目标");
    case Input::Asa:
        return tr("平均应答时间目标");
    case Input::MaxOccupancy:
        return tr("最大占用率");
    case Input::Shrinkage:
        return tr("缩减率");
    case Input::Calls:
        return tr("呼叫数");
    case Input::Period:
        return tr("统计时段");
    case Input::Ccs:
        return tr("百秒呼");
    case Input::OfferedWithRetries:
        return tr("含重试的总话务量");
    case Input::Users:
        return tr("用户数");
    case Input::PerUser:
        return tr("每用户话务量");
    case Input::Patience:
        return tr("平均耐心时间");
    case Input::MaxAbandon:
        return tr("最大放弃率");
    case Input::AbandonedShare:
        return tr("放弃呼叫比例");
    case Input::MeanWait:
        return tr("平均等待时间");
    case Input::OverflowMean:
        return tr("溢出话务均值");
    case Input::OverflowVariance:
        return tr("溢出话务方差");
    case Input::OverflowMethod:
        return tr("溢出计算方法");
    case Input::Carried:
        return tr("承载话务量");
    case Input::CarriedOn:
        return tr("承载信道数");
    }
    return {};
}

QString PlannerMessages::Refusal(const tavik::planner::DomainError& e) {
    return Refusal(e, InputName(e.input()));
}

// Callers may pass their own name; the one-argument form uses InputName. Several rules put the
// limit or value in the text, and an unlisted rule falls back to a general out-of-range message.
QString PlannerMessages::Refusal(const tavik::planner::DomainError& e, const QString& name) {
    switch (e.rule()) {
    case Rule::Finite:
        return tr("%1应为有限的数").arg(name);
    case Rule::Positive:
        return tr("%1应 > 0").arg(name);
    case Rule::NotNegative:
        return tr("%1应 >= 0").arg(name);
    case Rule::AtMost:
        return tr("%1应 <= %2").arg(name, Limit(e.limit()));
    case Rule::Whole:
        return tr("%1应为整数").arg(name);
    case Rule::OpenUnit:
        return tr("%1应在 0 和 1 之间").arg(name);
    case Rule::Fraction:
        // Which end was passed, as a planner mends it.
        return e.value() < 0 ? tr("%1应 >= 0").arg(name) : tr("%1应 < 1").arg(name);
    case Rule::UpToOne:
        return tr("%1应 > 0 且 <= 1").arg(name);
    case Rule::SizeRange:
        return tr("%1应在 0 和 %2 之间").arg(name, Limit(e.limit()));
    case Rule::NoChannel:
        return tr("信道数应 > 0：没有信道时每次呼叫都被阻塞");
    case Rule::BelowSources:
        return tr("话务量应小于源数 %1：每个源提供的话务量不足 1 爱尔兰").arg(Limit(e.limit()));
    case Rule::WithinSources:
        return tr("信道数不能多于源数 %1").arg(Limit(e.limit()));
    case Rule::AboveTraffic:
        return tr("座席数应多于话务量：%1 Erl 由 %2 名座席处理时队列会无限增长")
            .arg(Limit(e.limit()), Limit(e.value()));
    case Rule::TargetRequired:
        return tr("配置座席至少需要一个目标");
    case Rule::NeedsAnswerTime:
        return tr("%1需要应答时限").arg(name);
    case Rule::PatienceRatio:
        return tr("%1应为处理时长的 %2 至 %3 倍")
            .arg(name, Plain(static_cast<double>(tavik::planning::kMinPatienceRatio)),
                 Plain(static_cast<double>(tavik::planning::kMaxPatienceRatio)));
    case Rule::Peaked:
        return tr("%1应不小于均值 %2：平滑话务没有等效随机群").arg(name, Limit(e.limit()));
    case Rule::EquivalentSize:
        return tr("等效随机群将超过 %1 爱尔兰或信道").arg(Limit(e.limit()));
    case Rule::BelowChannels:
        return tr("%1应小于信道数 %2").arg(name, Limit(e.limit()));
    case Rule::UnitRange:
        return tr("%1应在 0 到 1 之间").arg(name);
    case Rule::AtLeast:
        return tr("%1应 >= %2").arg(name, Limit(e.limit()));
    case Rule::NeedsParcels:
        return tr("精确法需要各话务分组，而不只是溢出话务的均值与方差");
    }
    return tr("%1超出范围").arg(name);
}

// The limit is formatted once for every case; AgentsForTarget also names the target input, and an
// unlisted shortfall gives a plain unreachable-target text.
QString PlannerMessages::Shortfall(const tavik::planner::UnreachableTarget& e) {
    const QString limit = Limit(e.limit());
    using tavik::planner::Shortfall;
    switch (e.shortfall()) {
    case Shortfall::Channels:
        return tr("所需信道数超过 %1").arg(limit);
    case Shortfall::Agents:
        return tr("所需座席数超过 %1").arg(limit);
    case Shortfall::AgentsForTarget:
        return tr("%1在 %2 名座席以内无法达到").arg(InputName(e.target()), limit);
    case Shortfall::TrafficTooSmall:
        return tr("满足目标的话务量低于 %1 Erl").arg(limit);
    case Shortfall::TrafficTooLarge:
        return tr("满足目标的话务量超过 %1 Erl").arg(limit);
    case Shortfall::AllSources:
        return tr("信道数等于源数时呼损率仍高于目标");
    case Shortfall::NeverBlocked:
        return tr("信道数等于源数时没有呼叫被阻塞");
    case Shortfall::Scheduled:
        return tr("排班人数超过 %1").arg(limit);
    }
    return tr("无法达到目标");
}

// Generic text for a failure that cannot be described more closely.
QString PlannerMessages::Failure() {
    return tr("计算未能完成");
}

QString PlannerMessages::NotANumber(Input input) {
    return tr("%1不是数字").arg(InputName(input));
}

QString PlannerMessages::TooLarge(Input input) {
    return tr("%1太大").arg(InputName(input));
}

// Used for required fields left empty, by readField and readDayInputs.
QString PlannerMessages::Missing(Input input) {
    return tr("请填写%1").arg(InputName(input));
}
