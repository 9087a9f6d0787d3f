#pragma once
// One-based tables. Every access is bounds-checked in every build: an index
// outside the table is a program fault, never a silent read of a neighbour.
//
// An inner loop that walks a row or a stretch of a table takes a view of it
// first: the view's bounds are checked once, when it is made, so the loop
// body tests no index. A view keeps the table's own indices (a row view is
// indexed by column, a stretch by the table's index); builds without NDEBUG
// (the sanitizer build) check every access through a view as well.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace bridge {

[[noreturn]] void throwTableIndexError(long index, long bound);

// Elements first..last of a table (none when last < first), indexed first..last.
template <class T>
class TableView {
public:
    TableView(T* cells, int first, int last) : cells_(cells), first_(first), last_(last) {}
    // A view for writing serves for reading too.
    template <class U>
        requires std::is_same_v<const U, T>
    TableView(const TableView<U>& other)  // NOLINT: implicit on purpose
        : cells_(other.cells_), first_(other.first_), last_(other.last_) {}

    T& operator()(int i) const {
#ifndef NDEBUG
        if (i < first_ || i > last_) throwTableIndexError(i, last_);
#endif
        return cells_[static_cast<std::ptrdiff_t>(i) - first_];
    }

private:
    template <class>
    friend class TableView;
    T* cells_;  // element `first`
    std::ptrdiff_t first_;
    int last_;
};

// Rows first..last of a two-dimensional table, all its columns, indexed as
// in the table; for loops over many short rows.
template <class T>
class TableRowsView {
public:
    TableRowsView(T* cells, int first, int last, int cols)
        : cells_(cells), first_(first), last_(last), cols_(cols) {}
    template <class U>
        requires std::is_same_v<const U, T>
    TableRowsView(const TableRowsView<U>& other)  // NOLINT: implicit on purpose
        : cells_(other.cells_), first_(other.first_), last_(other.last_), cols_(other.cols_) {}

    TableView<T> row(int i) const {
#ifndef NDEBUG
        if (i < first_ || i > last_) throwTableIndexError(i, last_);
#endif
        return {cells_ + static_cast<std::ptrdiff_t>(i - first_) * cols_, 1, cols_};
    }
    T& operator()(int i, int j) const { return row(i)(j); }

private:
    template <class>
    friend class TableRowsView;
    T* cells_;  // row `first`, column 1
    int first_;
    int last_;
    int cols_;
};

template <class T>
class Table1 {
public:
    Table1() = default;
    explicit Table1(int size, T initial = T{}) { resize(size, initial); }

    // Sizes the table 1..size and sets every element to `initial`.
    void resize(int size, T initial = T{}) {
        if (size < 0) throwTableIndexError(size, 0);
        cells_.assign(static_cast<std::size_t>(size), initial);
    }
    void fill(T value) { cells_.assign(cells_.size(), value); }

    T& operator()(int i) { return cells_[checked(i)]; }
    const T& operator()(int i) const { return cells_[checked(i)]; }
    int size() const { return static_cast<int>(cells_.size()); }

    // Elements first..last, checked here once.
    TableView<T> stretch(int first, int last) { return {cells_.data() + checkedStart(first, last), first, last}; }
    TableView<const T> stretch(int first, int last) const {
        return {cells_.data() + checkedStart(first, last), first, last};
    }
    TableView<T> all() { return stretch(1, size()); }
    TableView<const T> all() const { return stretch(1, size()); }

private:
    std::size_t checked(int i) const {
        if (i < 1 || i > size()) throwTableIndexError(i, size());
        return static_cast<std::size_t>(i - 1);
    }
    // An empty stretch may start one past either end.
    std::size_t checkedStart(int first, int last) const {
        if (last < first) {
            if (first < 1 || first > size() + 1) throwTableIndexError(first, size());
            return 0;
        }
        checked(last);
        return checked(first);
    }
    std::vector<T> cells_;
};

template <class T>
class Table2 {
public:
    Table2() = default;
    Table2(int rows, int cols, T initial = T{}) { resize(rows, cols, initial); }

    void resize(int rows, int cols, T initial = T{}) {
        if (rows < 0) throwTableIndexError(rows, 0);
        if (cols < 0) throwTableIndexError(cols, 0);
        rows_ = rows;
        cols_ = cols;
        cells_.assign(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols), initial);
    }
    void fill(T value) { cells_.assign(cells_.size(), value); }

    T& operator()(int i, int j) { return cells_[checked(i, j)]; }
    const T& operator()(int i, int j) const { return cells_[checked(i, j)]; }
    int rows() const { return rows_; }
    int cols() const { return cols_; }

    // Row i, columns 1..cols, checked here once.
    TableView<T> row(int i) { return {cells_.data() + checkedRow(i), 1, cols_}; }
    TableView<const T> row(int i) const { return {cells_.data() + checkedRow(i), 1, cols_}; }
    // Rows first..last (none when last < first), checked here once.
    TableRowsView<T> rows(int first, int last) {
        return {cells_.data() + checkedFirstRow(first, last), first, last, cols_};
    }
    TableRowsView<const T> rows(int first, int last) const {
        return {cells_.data() + checkedFirstRow(first, last), first, last, cols_};
    }

private:
    std::size_t checkedRow(int i) const {
        if (i < 1 || i > rows_) throwTableIndexError(i, rows_);
        return static_cast<std::size_t>(i - 1) * static_cast<std::size_t>(cols_);
    }
    std::size_t checkedFirstRow(int first, int last) const {
        if (last < first) {
            if (first < 1 || first > rows_ + 1) throwTableIndexError(first, rows_);
            return 0;
        }
        checkedRow(last);
        return checkedRow(first);
    }
    std::size_t checked(int i, int j) const {
        if (i < 1 || i > rows_) throwTableIndexError(i, rows_);
        if (j < 1 || j > cols_) throwTableIndexError(j, cols_);
        return static_cast<std::size_t>(i - 1) * static_cast<std::size_t>(cols_) +
               static_cast<std::size_t>(j - 1);
    }
    int rows_ = 0;
    int cols_ = 0;
    std::vector<T> cells_;
};

}  // namespace bridge
