// The planner window's words for the interval reader's faults and the day's
// staffing failures.
#include "planner_messages.h"

#include "tavik/planning/bounds.h"
#include "tavik/planning/concurrency.h"
#include "tavik/planning/intervals.h"
#include "tavik/planning/text.h"

#include <cstring>

namespace planning = tavik::planning;
using Kind = planning::IntervalFault::Kind;
using Range = planning::IntervalFault::Range;

namespace {

// Quotes a cell with planning::QuotedCell for showing inside a message.
QString Cell(const std::string& cell) {
    return QString::fromStdString(planning::QuotedCell(cell));
}

// Up to 15 significant digits through PlannerMessages::Number, so with the locale's decimal mark.
QString Shortest(double v) {
    return PlannerMessages::Number(v, 'g', 15);
}

// A bound as the core's messages write it: "10^12", "0.0001", "100".
QString Power(double v) {
    return QString::fromStdString(planning::PowerOfTen(v));
}
// Unlike Shortest, keeps a '.' decimal point whatever the locale.
QString Plain(double v) {
    return QString::fromStdString(planning::ShortestDouble(v));
}

// "'x' is not ..." for the range.
QString NotIn(Range range, const QString& cell) {
    // Each message names the range's bounds; counts and times take their upper bound from the
    // planning limits, written as powers of ten, and concurrency from kMostConcurrency. The empty
    // return is reached only for a value outside the listed ranges.
    switch (range) {
    case Range::Count:
        return PlannerMessages::tr("%1 不是 0 到 %2 之间的数量")
            .arg(cell, Power(planning::kMaxCalls));
    case Range::PositiveTime:
        return PlannerMessages::tr("%1 不是大于 0 且至多 %2 秒的时间")
            .arg(cell, Power(planning::kMaxSeconds));
    case Range::Time:
        return PlannerMessages::tr("%1 不是 0 到 %2 秒之间的时间")
            .arg(cell, Power(planning::kMaxSeconds));
    case Range::Minutes:
        return PlannerMessages::tr("%1 不是 15、30 或 60 分钟").arg(cell);
    case Range::Open:
        return PlannerMessages::tr("%1 不是 0（关闭）或 1（开放）").arg(cell);
    case Range::Share:
        return PlannerMessages::tr("%1 不是 0 与 1 之间的比例").arg(cell);
    case Range::Contacts:
        return PlannerMessages::tr("%1 不是 1 到 %2 之间的整数同时接待数")
            .arg(cell, Plain(planning::kMostConcurrency));
    case Range::Factor:
        return PlannerMessages::tr("%1 不是 1 到 %2 之间的系数")
            .arg(cell, Plain(planning::kMostConcurrency));
    }
    return {};
}

// Gives a reader fault's reason alone; DayFaults puts the file, line and column in front.
QString Why(const planning::IntervalFault& f) {
    switch (f.kind) {
    case Kind::NoHeader:
        return PlannerMessages::tr("没有表头行");
    case Kind::NamedTwice:
        return PlannerMessages::tr("%1 再次命名了这一列").arg(Cell(f.cell));
    case Kind::NotInHeader:
        // Reads three names with at(), so a fault of this kind must carry at least three or
        // std::out_of_range is thrown.
        return PlannerMessages::tr("表头中没有这一列（可写作 %1、%2 或 %3）")
            .arg(QString::fromStdString(f.names.at(0)), QString::fromStdString(f.names.at(1)),
                 QString::fromStdString(f.names.at(2)));
    case Kind::UnclosedQuote:
        return PlannerMessages::tr("引号直到文件末尾都没有闭合");
    case Kind::TooManyCells:
        // With the comma flag the message adds that decimal commas need ';' between cells; both
        // forms take the cell count, then the header width.
        return (f.comma ? PlannerMessages::tr("有 %1 个单元格，表头只有 %2 个"
                                              "（小数逗号要求单元格之间用“;”分隔）")
                        : PlannerMessages::tr("有 %1 个单元格，表头只有 %2 个"))
            .arg(static_cast<qulonglong>(f.cells))
            .arg(static_cast<qulonglong>(f.width));
    case Kind::Missing:
        return PlannerMessages::tr("缺少数值");
    case Kind::NotANumber:
        return PlannerMessages::tr("%1 不是有效的数字").arg(Cell(f.cell));
    case Kind::OutOfRange:
        return NotIn(f.range, Cell(f.cell));
    case Kind::Concurrency: {
        // One limit value serves all three rules, worded by which rule was broken.
        const QString limit = Shortest(f.limit);
        QString why;
        switch (f.rule) {
        case tavik::planning::ConcurrencyRule::Whole:
            why = PlannerMessages::tr("同时接待数应为 1 到 %1 之间的整数").arg(limit);
            break;
        case tavik::planning::ConcurrencyRule::NoUsualFactor:
            why = PlannerMessages::tr("同时接待数超过 %1 时没有通常的系数：请给出自己的系数")
                      .arg(limit);
            break;
        case tavik::planning::ConcurrencyRule::FactorRange:
            why = PlannerMessages::tr("系数应在 1 到 %1 之间").arg(limit);
            break;
        }
        // The cell is put in front only when the fault carries one.
        return f.cell.empty() ? why : PlannerMessages::tr("%1：%2").arg(Cell(f.cell), why);
    }
    case Kind::TooMuchTraffic:
        // Hold, period and traffic come from the fault in the locale's mark; the queue's ceiling
        // is planning::kMaxSize as a power of ten.
        return PlannerMessages::tr("%1 次呼叫、每次 %2 s、在 %3 s 内的话务量为 %4 Erl，"
                                   "超过一个队列所能承受的 %5 Erl")
            .arg(Cell(f.cell), Shortest(f.hold), Shortest(f.period), Shortest(f.traffic),
                 Power(planning::kMaxSize));
    case Kind::NoTarget:
        return PlannerMessages::tr("这一行没有目标：请在 service_level 或 asa 单元格中填写，"
                                   "或在窗口中给出目标");
    case Kind::NoAnswerTime:
        return PlannerMessages::tr("服务水平目标需要应答时限：请在单元格中填写，或在窗口中给出");
    case Kind::PatienceRatio:
        return PlannerMessages::tr("耐心时间应为处理时长的 %1 至 %2 倍")
            .arg(Plain(static_cast<double>(planning::kMinPatienceRatio)),
                 Plain(static_cast<double>(planning::kMaxPatienceRatio)));
    }
    return {};
}

// "FILE:LINE: column NAME: why".
QString AtLine(const QString& file, int line, const QString& column, const QString& why) {
    return PlannerMessages::tr("%1:%2: 列 %3：%4").arg(file).arg(line).arg(column, why);
}

} // namespace

// A nonzero error code is described by strerror, read in the local 8-bit encoding; a zero code
// means the size limit was hit, and its byte count is shown.
QString PlannerMessages::FileProblem(const planning::FileError& e, const QString& path) {
    const QString why = e.code ? QString::fromLocal8Bit(std::strerror(e.code))
                               : tr("文件超过 %1 字节的上限").arg(static_cast<qulonglong>(e.limit));
    return tr("无法读取 %1：%2").arg(path, why);
}

// One line per listed fault; a NoHeader fault has no row, so it gets the file name alone. bad
// counts every faulty row and may exceed the faults listed: with bad 120 and 20 faults a closing
// line tells of 100 more.
QString PlannerMessages::DayFaults(const std::vector<planning::IntervalFault>& faults,
                                   std::size_t bad, const QString& file) {
    QStringList lines;
    for (const planning::IntervalFault& f : faults) {
        lines << (f.kind == Kind::NoHeader
                      ? tr("%1：%2").arg(file, Why(f))
                      : AtLine(file, f.line, QString::fromStdString(f.column), Why(f)));
    }
    if (bad > faults.size()) {
        lines << tr("… 另有 %1 行有误").arg(static_cast<qulonglong>(bad - faults.size()));
    }
    return lines.join(QLatin1Char('\n'));
}

// Rethrows the solver's failure to choose its words. An IntervalError names the row's line and may
// carry a cause: a domain error or unreachable target gives its own message, while any other
// cause, or none, keeps the Failure text. A bare domain error or shortfall gives its message
// without file or line; anything else gives Failure.
QString PlannerMessages::DayFailure(const std::exception_ptr& failure, const QString& file) {
    try {
        std::rethrow_exception(failure);
    } catch (const planning::IntervalError& e) {
        QString why = Failure();
        QString column;
        try {
            if (e.cause) {
                std::rethrow_exception(e.cause);
            }
        } catch (const tavik::planner::DomainError& d) {
            why = Refusal(d);
            // A refused patience is put under the patience column; other refusals carry no column.
            if (d.input() == planning::Input::Patience) {
                column = QStringLiteral("patience"); // the row's own cell
            }
        } catch (const tavik::planner::UnreachableTarget& u) {
            why = Shortfall(u);
        } catch (...) {
        }
        return column.isEmpty() ? tr("%1:%2: %3").arg(file).arg(e.line).arg(why)
                                : AtLine(file, e.line, column, why);
    } catch (const tavik::planner::DomainError& e) {
        return Refusal(e);
    } catch (const tavik::planner::UnreachableTarget& e) {
        return Shortfall(e);
    } catch (...) {
    }
    return Failure();
}
