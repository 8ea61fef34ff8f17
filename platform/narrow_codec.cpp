#include "narrow_codec.h"

#include <iconv.h>

#include <cerrno>
#include <stdexcept>

namespace vorlanta::narrow {
namespace {

constexpr const char* kNarrowCodePage = "GB18030";

// One open conversion descriptor, kept for the life of the process: the program converts on
// every keystroke, and opening a descriptor costs more than a short conversion.
class Converter {
 public:
  Converter(const char* to, const char* from, std::string_view replacement)
      : handle_(iconv_open(to, from)), replacement_(replacement) {
    if (handle_ == reinterpret_cast<iconv_t>(-1)) {
      throw std::runtime_error(std::string("iconv cannot convert from ") + from + " to " + to);
    }
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  ~Converter() { iconv_close(handle_); }

  std::string Convert(std::string_view input) const {
    std::string output;
    output.resize(input.size() * 2 + 16);
    char* in = const_cast<char*>(input.data());
    std::size_t in_left = input.size();
    std::size_t written = 0;
    iconv(handle_, nullptr, nullptr, nullptr, nullptr);
    while (in_left > 0) {
      char* out = output.data() + written;
      std::size_t out_left = output.size() - written;
      const std::size_t result = iconv(handle_, &in, &in_left, &out, &out_left);
      written = output.size() - out_left;
      if (result != static_cast<std::size_t>(-1)) break;
      if (errno == E2BIG) {
        output.resize(output.size() * 2);
      } else {  // EILSEQ or EINVAL: a byte that starts no valid character
        output.resize(written);
        output.append(replacement_);
        written = output.size();
        output.resize(written + in_left * 2 + 16);
        ++in;
        --in_left;
      }
    }
    output.resize(written);
    return output;
  }

 private:
  iconv_t handle_;
  std::string_view replacement_;
};

}  // namespace

std::string ToUtf8(std::string_view narrow) {
  static const Converter converter("UTF-8", kNarrowCodePage, "\xEF\xBF\xBD");
  return converter.Convert(narrow);
}

std::string FromUtf8(std::string_view utf8) {
  static const Converter converter(kNarrowCodePage, "UTF-8", "?");
  return converter.Convert(utf8);
}

}  // namespace vorlanta::narrow
