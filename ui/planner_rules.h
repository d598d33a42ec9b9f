// The planner window's field rules, shared by its two source files.
#pragma once

#include <QLocale>
#include <QString>

namespace planner_rules {

// What each field may hold, and what the status line says otherwise.
struct Rule {
    const char* key;
    double low, high;       // the admitted range
    bool lowOpen, highOpen; // whether the ends themselves are refused
    const char* message;
};

inline constexpr Rule kRules[] = {
    {"traffic", 0, 1e8, true, false, "话务量应 > 0"},
    {"calls", 0, 1e12, true, false, "呼叫数应 > 0"},
    {"hold", 0, 1e7, true, false, "时长应 > 0"},
    {"period", 0, 1e9, true, false, "统计时段应 > 0"},
    {"channels", 0, 1e8, true, false, "信道数应 > 0"},
    {"loss", 0, 1, true, true, "呼损率应在 0 和 1 之间"},
    {"retry", 0, 1, false, true, "重试率应 < 1"},
    {"sources", 1, 1e8, false, false, "源数应为 1 以上的整数"},
    {"answerTime", 0, 1e7, false, false, "应答时限应 >= 0"},
    {"serviceLevel", 0, 1, true, true, "服务水平目标应在 0 和 1 之间"},
    {"asa", 0, 1e7, true, false, "平均应答时间目标应 > 0"},
    {"maxOccupancy", 0, 1, true, false, "最大占用率应在 0 和 1 之间"},
    {"shrinkage", 0, 1, false, true, "缩减率应 < 1"},
};

inline QString Number(double v, char format, int precision) {
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(v, format, precision);
}

} // namespace planner_rules
