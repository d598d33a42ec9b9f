// The planner's day plan as tables: each interval staffed, and the totals
// per queue and for the file.
#pragma once

#include "tavik/planning/day_figures.h"
#include "tavik/planning/day_plan.h"

#include <QAbstractTableModel>
#include <QString>

#include <memory>
#include <vector>

// What the two tables share: cells written for the window or for CSV.
class DayModelBase : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setPlan(std::shared_ptr<const tavik::planning::DayPlan> plan);
    void clear() { setPlan(nullptr); }
    const tavik::planning::DayPlan* plan() const { return plan_.get(); }

    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The header and the given cells (all when empty) as lines: tab-separated
    // for the clipboard, numbers as the locale writes them; or with ',' as
    // CSV, numbers with "." and fields quoted where they need it.
    QString text(const QModelIndexList& cells, QChar separator) const;

protected:
    // csv: numbers with "." and no mark for a figure the row lacks but "-".
    virtual QString cell(int row, int column, bool csv) const = 0;
    virtual QString header(int column) const = 0;
    virtual bool named(int column) const = 0; // a name, set to the left
    virtual void layOut() = 0;                // the columns of the plan
    // A figure as its kind writes it: for the window with the locale's
    // decimal mark and a dash where there is none, or for CSV.
    static QString Figure(double value, tavik::planning::DayFigureKind kind, int precision, bool csv);
    std::shared_ptr<const tavik::planning::DayPlan> plan_;
    std::vector<int> columns_; // indices into the core's columns of the day
};

// The columns are the core's for the day's shape (day_figures.h), as
// erlangb's text and CSV have them.
class DayTableModel : public DayModelBase {
    Q_OBJECT
public:
    using DayModelBase::DayModelBase;
    int rowCount(const QModelIndex& parent = {}) const override;

protected:
    QString cell(int row, int column, bool csv) const override;
    QString header(int column) const override;
    bool named(int column) const override;
    void layOut() override;

private:
    std::vector<tavik::planning::DayColumn> figures_;
};

class DayTotalsModel : public DayModelBase {
    Q_OBJECT
public:
    using DayModelBase::DayModelBase;
    int rowCount(const QModelIndex& parent = {}) const override;

protected:
    QString cell(int row, int column, bool csv) const override;
    QString header(int column) const override;
    bool named(int column) const override;
    void layOut() override;

private:
    const tavik::planning::QueueTotal& total(int row, QString& name) const;
};
