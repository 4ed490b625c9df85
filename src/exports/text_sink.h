#pragma once
// Where an export's text goes, piece by piece: a file being written, or a
// string in tests and benchmarks. A sink that failed ignores what follows
// and keeps its first error.
#include <string>
#include <string_view>

#include "core/atomic_file.h"

namespace exports {

class TextSink {
public:
    virtual ~TextSink() = default;
    virtual void write(std::string_view text) = 0;
    // True once a write has failed: what follows would be thrown away.
    virtual bool failed() const { return false; }
};

class StringSink final : public TextSink {
public:
    void write(std::string_view text) override { text_.append(text); }
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

// A file written through core::AtomicFile.
class FileSink final : public TextSink {
public:
    explicit FileSink(core::AtomicFile& file) : file_(file) {}
    void write(std::string_view text) override { file_.write(text); }
    bool failed() const override { return file_.failed(); }

private:
    core::AtomicFile& file_;
};

// Counts the bytes and throws them away (benchmarks).
class CountingSink final : public TextSink {
public:
    void write(std::string_view text) override { bytes_ += text.size(); }
    std::size_t bytes() const { return bytes_; }

private:
    std::size_t bytes_ = 0;
};

}  // namespace exports
