/*
 * Moves bytes between fixed buffers and zlib's gz files. The reader tops up its buffer through
 * `refill` whenever too few unread bytes remain. The writer gathers bytes and hands them on in
 * `flush`, which keeps the first error until `commit` reports it. Only `commit` renames the
 * temporary file to the target, so it has to be the last call on a writer.
 */
#include "foundation/utils/byte_stream.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include <zlib.h>

namespace {

// For `Z_ERRNO` the cause is in `errno`, so this has to run before another library call can change
// it.
std::optional<std::string> error_text(int status, const char* zlib_text) {
    if (status == Z_OK || status == Z_STREAM_END) {
        return std::nullopt;
    }
    return status == Z_ERRNO ? std::strerror(errno) : zlib_text;
}

std::optional<std::string> error_of(gzFile file) {
    int status = Z_OK;
    const char* text = gzerror(file, &status);
    return error_text(status, text);
}

std::string temporary_path(const std::string& path) {
    return path + ".tmp";
}

} // namespace

std::unique_ptr<byte_reader_t> byte_reader_t::open(const std::string& path) {
    gzFile file = gzopen(path.c_str(), "rb");
    return std::unique_ptr<byte_reader_t>(file != nullptr ? new byte_reader_t(file) : nullptr);
}

byte_reader_t::~byte_reader_t() {
    gzclose(file);
}

bool byte_reader_t::refill(size_t wanted) {
    // The unread bytes move to the front to make room behind them. With 2 bytes left and 4 wanted,
    // those 2 go to the start and the read asks for the other 32766.
    filled -= position;
    std::memmove(buffer.data(), buffer.data() + position, filled);
    position = 0;
    // A failed read gives a negative count, taken here as no bytes. It therefore looks like the
    // end of the file until `get_error` is asked.
    filled += std::max(gzread(file, buffer.data() + filled, static_cast<unsigned>(BUFFER_SIZE - filled)), 0);
    return filled >= wanted;
}

bool byte_reader_t::skip_if(std::string_view text) {
    const bool available = filled - position >= text.size() || refill(text.size());
    if (!available || std::memcmp(buffer.data() + position, text.data(), text.size()) != 0) {
        return false;
    }
    position += text.size();
    return true;
}

std::optional<std::string> byte_reader_t::get_error() const {
    return error_of(file);
}

std::unique_ptr<byte_writer_t> byte_writer_t::open(const std::string& path, bool compressed) {
    // With 'T' zlib passes the bytes through as they are.
    gzFile file = gzopen(temporary_path(path).c_str(), compressed ? "wb" : "wbT");
    return std::unique_ptr<byte_writer_t>(file != nullptr ? new byte_writer_t(file, path) : nullptr);
}

byte_writer_t::~byte_writer_t() {
    if (file != nullptr) {
        gzclose(file);
        std::remove(temporary_path(path).c_str());
    }
}

void byte_writer_t::write(std::string_view bytes) {
    while (!bytes.empty()) {
        if (filled == BUFFER_SIZE) {
            flush();
        }
        const size_t count = std::min(bytes.size(), BUFFER_SIZE - filled);
        std::memcpy(buffer.data() + filled, bytes.data(), count);
        filled += count;
        bytes.remove_prefix(count);
    }
}

void byte_writer_t::flush() {
    // An empty buffer is passed over because `gzwrite` gives 0 for no bytes as well as for an
    // error.
    if (!error && filled > 0 && gzwrite(file, buffer.data(), static_cast<unsigned>(filled)) == 0) {
        error = error_of(file);
    }
    // The buffer is emptied even after an error, so that `write` finds room again and its loop
    // ends.
    filled = 0;
}

std::optional<std::string> byte_writer_t::commit() {
    flush();
    // The null left in `file` keeps the destructor from closing it again. Closing writes out what
    // zlib still holds, so its status counts as much as that of the writes.
    const int status = gzclose(std::exchange(file, nullptr));
    if (!error) {
        error = error_text(status, zError(status));
    }
    const std::string written = temporary_path(path);
    if (!error && std::rename(written.c_str(), path.c_str()) != 0) {
        error = std::strerror(errno);
    }
    if (error) {
        std::remove(written.c_str());
    }
    return error;
}
