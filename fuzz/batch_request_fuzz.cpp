// `vertora-calc --batch` on any bytes. As one request: not JSON, or a
// BatchError, or an answer whose every result field holds a text a form may
// show, and where a worksheet shows no infinity in any figure or message;
// any other exception or a crash is a failure. As JSON Lines: one
// answer or {"error": ...} per line that is not blank, and status 1 exactly
// when a line erred.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>

#include "app/catalogue.h"
#include "cli/batch.h"
#include "forms/utf.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/result_shape.h"

namespace {

using vertora::fuzz::Require;

// Small, so that the fuzzer meets the limit; the program's own is 64 MiB.
constexpr std::size_t kMaxLineBytes = 512;

const vertora::Result* FindResult(const vertora::FormSpec& form, std::string_view id) {
  for (const auto& section : form.sections) {
    for (const auto& result : section.results) {
      if (std::to_string(result.id) == id) return &result;
    }
  }
  return nullptr;
}

// A rendering of an infinity or not-a-number other than the worksheets'
// "NaN": the runtime's "1.#INF" family, or the C library's "inf" and "nan"
// standing as a word.
bool ShowsNonFinite(std::string_view text) {
  if (text.find("1.#") != std::string_view::npos) return true;
  const auto isLetter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  for (std::string_view word : {"inf", "nan"}) {
    for (auto at = text.find(word); at != std::string_view::npos; at = text.find(word, at + 1)) {
      const bool startsWord = at == 0 || !isLetter(text[at - 1]);
      const bool endsWord = at + 3 == text.size() || !isLetter(text[at + 3]);
      if (startsWord && endsWord) return true;
    }
  }
  return false;
}

// Whether requests hold such a text, escaped or not, on any line.
bool Echoes(std::string_view bytes) {
  if (ShowsNonFinite(bytes)) return true;
  while (!bytes.empty()) {
    const size_t end = bytes.find('\n');
    const auto request = nlohmann::json::parse(bytes.substr(0, end), nullptr, false);
    if (!request.is_discarded() &&
        ShowsNonFinite(request.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace))) {
      return true;
    }
    if (end == std::string_view::npos) break;
    bytes.remove_prefix(end + 1);
  }
  return false;
}

// `echoed`: the request itself holds such a text, which a message or a text
// result may quote back.
template <typename Json>
void CheckAnswer(const Json& answer, bool echoed) {
  using namespace vertora;
  Require(answer.is_object(), "the answer is an object");
  const FormSpec* form = FindForm(answer.at("form").template get<std::string>());
  Require(form != nullptr, "the answer names the form that ran");
  Require(answer.at("messages").is_array(), "messages are a list");
  const bool worksheet = form->isWorksheet();
  for (const auto& message : answer.at("messages")) {
    Require(!worksheet || echoed || !ShowsNonFinite(message.at("text").template get<std::string>()),
            "no worksheet message shows an infinity");
  }
  for (const auto& [id, text] : answer.at("results").items()) {
    const Result* result = FindResult(*form, id);
    Require(result != nullptr, "every result id is a result field of the form");
    const auto shown = Utf8ToUtf16(text.template get<std::string>());
    Require(shown && IsResultFieldText(result->format, *shown),
            "every result field holds \"\", \"NaN\" or a text in its format");
    // A solver writes into an input's field; what it writes there is its own.
    if (worksheet && (form->input(result->id) == nullptr || !echoed)) {
      Require(!IsNonFiniteResultText(result->format, *shown), "no worksheet figure is an infinity");
      Require(echoed || !ShowsNonFinite(text.template get<std::string>()),
              "no worksheet result shows an infinity");
    }
  }
}

void CheckOneRequest(const uint8_t* data, size_t size) {
  const auto request = nlohmann::json::parse(data, data + size, nullptr, false);
  if (request.is_discarded()) return;
  nlohmann::ordered_json answer;
  try {
    answer = vertora::RunBatchRequest(request);
  } catch (const vertora::BatchError&) {
    return;
  }
  answer.dump();  // throws on invalid UTF-8 in any text
  CheckAnswer(answer, Echoes(std::string_view(reinterpret_cast<const char*>(data), size)));
}

// Lines the loop answers: every LF-ended piece and a last unended one,
// except blank ones (spaces, tabs, CR) that fit the limit.
size_t AnsweredLines(std::string_view bytes) {
  size_t count = 0;
  while (!bytes.empty()) {
    const size_t end = bytes.find('\n');
    const std::string_view line = bytes.substr(0, end);
    const bool blank = line.find_first_not_of(" \t\r") == std::string_view::npos;
    if (!blank || line.size() > kMaxLineBytes) ++count;
    if (end == std::string_view::npos) break;
    bytes.remove_prefix(end + 1);
  }
  return count;
}

void CheckLines(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::istringstream in(bytes);
  std::ostringstream out;
  const int status = vertora::RunBatchLines(in, out, kMaxLineBytes);

  std::istringstream answers(out.str());
  const bool echoed = Echoes(bytes);
  size_t count = 0;
  bool anyError = false;
  for (std::string line; std::getline(answers, line); ++count) {
    const auto answer = nlohmann::json::parse(line, nullptr, false);
    Require(!answer.is_discarded(), "every output line is JSON");
    if (answer.is_object() && answer.contains("error")) {
      Require(answer.size() == 1 && answer["error"].is_string(), "an error is one text");
      anyError = true;
    } else {
      CheckAnswer(answer, echoed);
    }
  }
  Require(count == AnsweredLines(bytes), "one output line per line that is not blank");
  Require(status == (anyError ? 1 : 0), "status 1 exactly when a line erred");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CheckOneRequest(data, size);
  CheckLines(data, size);
  return 0;
}
