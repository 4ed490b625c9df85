#pragma once
// A kinetic series: the reads of one plate repeated on a schedule, kept in
// cycle order, and per well the (elapsed seconds, value) points they give.
#include <cstddef>
#include <string>
#include <vector>

#include "core/read_out.h"

namespace series {

struct Point {
    double elapsedSeconds = 0.0;
    double value = 0.0;
    bool operator==(const Point&) const = default;
};

class Series {
public:
    Series() = default;
    explicit Series(std::string id) : id_(std::move(id)) {}

    // The series id; a series made without one takes the id of its first read.
    const std::string& id() const { return id_; }

    // Adds a cycle's read in cycle order; a read of a cycle already held
    // replaces it. A read of another series is refused (false).
    bool append(const core::ReadOut& read);

    // The reads in cycle order, failed ones included.
    const std::vector<core::ReadOut>& reads() const { return reads_; }
    bool empty() const { return reads_.empty(); }
    std::size_t size() const { return reads_.size(); }

    // The points of one well (index in the well order), in cycle order.
    // Failed reads and reads without a value for the well give no point.
    std::vector<Point> points(int well) const;

private:
    std::string id_;
    std::vector<core::ReadOut> reads_;
};

// The point a read gives for one well, if it gives one.
bool pointOf(const core::ReadOut& read, int well, Point& point);

}  // namespace series
