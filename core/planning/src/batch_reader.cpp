/*
 * Reads a CSV batch one row at a time for one command. The constructor reads the header at once
 * and maps each cell to a field; any header fault stops the reader before the first row. Next then
 * pulls records until one passes Check. A row with a fault is recorded in the RowFaults and
 * skipped, so callers only receive rows whose question was built. The batch's own values fill each
 * row's empty cells.
 */
#include "tavik/planning/batch_reader.h"

#include "cells.h"
#include "csv_records.h"
#include "tavik/planning/number_text.h"
#include "tavik/planning/text.h"

#include <algorithm>

namespace tavik::planning {

// The header is read during construction, so badRows and Problems already hold any header faults.
BatchReader::BatchReader(std::istream& in, std::string name, BatchCommand command,
                         FieldValues batch)
    : records_(std::make_unique<detail::CsvRecords>(in)),
      faults_(std::make_unique<detail::RowFaults>(std::move(name), kShown)), command_(command),
      batch_(batch) {
    ReadHeader();
}

BatchReader::~BatchReader() = default;

std::size_t BatchReader::badRows() const {
    return faults_->count();
}

std::vector<std::string> BatchReader::Problems() const {
    return faults_->Problems();
}

// done_ is set first so that a file with no header row ends reading. It is reset at the end and
// stays true only if the header had faults.
void BatchReader::ReadHeader() {
    done_ = true;
    if (!records_->Next(cells_)) {
        faults_->AddFile("no header row");
        return;
    }
    const int line = records_->line();
    const std::span<const Field> taken = FieldsOf(command_);
    // Each cell is checked to be both a known field and an input of this command; the message
    // lists the accepted names. Example: "traffic,foo" faults 'foo' and stops the reader.
    for (const std::string& cell : cells_) {
        const std::optional<Field> f = FieldNamed(cell);
        if (!f || std::find(taken.begin(), taken.end(), *f) == taken.end()) {
            std::string all;
            for (Field t : taken) {
                all += all.empty() ? "" : ", ";
                all += FieldName(t);
            }
            faults_->Add(line, QuotedCell(cell),
                         std::string("not an input of ") + CommandName(command_) + " (" + all +
                             ")");
        } else if (std::find(columns_.begin(), columns_.end(), *f) != columns_.end()) {
            faults_->Add(line, FieldName(*f), QuotedCell(cell) + " names the column a second time");
        }
        // Every cell gets a column, with traffic as a placeholder for an unknown name, so that
        // column positions match cell positions.
        columns_.push_back(f.value_or(Field::Traffic));
    }
    done_ = faults_->count() > 0;
}

// A bad row is recorded and skipped, and reading goes on; false only at the end of the records or
// after a header fault.
bool BatchReader::Next(BatchRow& row) {
    while (!done_ && records_->Next(cells_)) {
        if (Check(row)) {
            return true;
        }
    }
    done_ = true;
    return false;
}

// The row's cells into row; false, with the first fault kept, for a bad row.
bool BatchReader::Check(BatchRow& row) {
    const int line = records_->line();
    const char separator = records_->separator();
    // The unclosed cell's index may lie past the header, so it is clamped to the last column.
    if (records_->unclosedQuote()) {
        faults_->Add(line,
                     FieldName(columns_[std::min(records_->unclosedCell(), columns_.size() - 1)]),
                     "a quote is not closed by the end of the file");
        return false;
    }
    // Fewer cells than columns is allowed: the missing trailing cells act as empty and take the
    // batch's value.
    if (cells_.size() > columns_.size()) {
        // The row as a whole, not the last column, has too many cells.
        faults_->AddLine(
            line, std::to_string(cells_.size()) + " cells for a header of " +
                      std::to_string(columns_.size()) +
                      (separator == ',' ? " (a decimal comma needs ';' between cells)" : ""));
        return false;
    }
    row.line = line;
    FieldValues cells{};
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        // An empty cell leaves the field unset, so Merge may fill it from the batch.
        if (cells_[i].empty()) {
            continue; // the batch's value, if any
        }
        try {
            // The separator is passed along for decimal-comma parsing, together with the field's
            // count flag from the catalogue.
            ValueAt(cells, columns_[i]) =
                detail::CellNumber(cells_[i], separator, EntryOf(columns_[i]).count);
        } catch (const NumberError& e) {
            faults_->Add(line, FieldName(columns_[i]),
                         QuotedCell(cells_[i]) + (e.fault() == NumberFault::TooLarge
                                                      ? " is too large"
                                                      : " is not a valid floating point value"));
            return false;
        }
    }
    // The merged values are kept for the row's output; BuildQuestion merges the raw cells again
    // itself.
    row.values = RowValues(command_, cells, batch_);
    // RowError derives from Error, so the specific handlers must come before the general one. An
    // Error of unknown field is blamed on the first column.
    try {
        row.question = BuildQuestion(command_, cells, batch_);
    } catch (const RowError& e) {
        faults_->Add(line, FieldName(e.field()), e.what());
        return false;
    } catch (const FieldDomainError& e) {
        faults_->Add(line, FieldName(e.field()),
                     e.rule() == planner::Rule::TargetRequired
                         ? "no target for the row: service-level (with answer-time), asa, "
                           "max-occupancy or, with patience, max-abandon"
                     : e.rule() == planner::Rule::NeedsAnswerTime ? "needs answer-time beside it"
                                                                  : e.what());
        return false;
    } catch (const Error& e) {
        faults_->Add(line, FieldName(columns_.empty() ? Field::Traffic : columns_.front()),
                     e.what());
        return false;
    }
    return true;
}

} // namespace tavik::planning
