// Shared pieces of the fuzz targets: a scratch program folder that lives as long as the process,
// and a small reader that turns the fuzzer's bytes into choices.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace Fuzz {

// A temporary program folder (AppPaths points there) created on first use.
const QString& ScratchFolder();
// Writes bytes to a file below the scratch folder, creating its folders; returns the full path.
QString WriteScratchFile(const QString& relative, const QByteArray& bytes);
// Empties the scratch folder, leaving the folder itself.
void ClearScratchFolder();

// Stops the fuzzer with a message when a property that must hold does not.
[[noreturn]] void Fail(const char* what, const QString& detail = QString());

// Reads the fuzzer's bytes front to back; past the end every read gives zero or empty.
class Input {
  public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool empty() const { return pos_ >= size_; }
    std::uint8_t byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    std::uint16_t word() { return std::uint16_t(byte() | (byte() << 8)); }
    // Up to max bytes, as many as the next byte says.
    QByteArray bytes(std::size_t max);
    QByteArray rest();

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

} // namespace Fuzz
