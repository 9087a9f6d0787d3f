#pragma once
// One-based tables. Every access is bounds-checked in every build: an index
// outside the table is a program fault, never a silent read of a neighbour.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

namespace bridge {

[[noreturn]] void throwTableIndexError(long index, long bound);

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

private:
    std::size_t checked(int i) const {
        if (i < 1 || i > size()) throwTableIndexError(i, size());
        return static_cast<std::size_t>(i - 1);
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

private:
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
