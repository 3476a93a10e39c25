/*
 * Loads and saves the remembered inputs: a JSON object mapping form class name to an object of
 * field name to text. Reading goes through a SAX collector that keeps each field as it arrives. So
 * a cut or damaged file still yields its readable part, and is then set aside. Saving takes the
 * folder lock and rereads the file under it. It then replaces one form's fields and writes the
 * whole file atomically, so forms saved by another copy survive.
 */
#include "keep/remembered_inputs.h"

#include <nlohmann/json.hpp>
#include <string_view>

#include "forms/utf.h"
#include "keep/atomic_file.h"
#include "keep/form_request.h"

namespace vertora {
namespace {

using nlohmann::json;

// Keeps each field as soon as its text is read, so that a fault further on
// (a cut, a bad byte) loses only what follows it.
class FieldCollector : public nlohmann::json_sax<json> {
 public:
  explicit FieldCollector(RememberedInputs& forms) : forms_(forms) {}

  bool null() override { return other(); }
  bool boolean(bool /*value*/) override { return other(); }
  bool number_integer(number_integer_t /*value*/) override { return other(); }
  bool number_unsigned(number_unsigned_t /*value*/) override { return other(); }
  bool number_float(number_float_t /*value*/, const string_t& /*text*/) override { return other(); }
  bool binary(binary_t& /*value*/) override { return other(); }
  bool string(string_t& value) override {
    // Only strings at depth 2, the field texts, are kept. For example {"Loan":{"amount":"1000"}}
    // keeps forms_["Loan"]["amount"] = "1000". A string elsewhere, or one longer than
    // kMaxKeptFieldBytes, marks the file damaged.
    if (depth_ != 2 || value.size() > kMaxKeptFieldBytes) return other();
    // A text IsKeptInputText refuses, such as the no-value text, is dropped without marking
    // damage.
    if (IsKeptInputText(value)) forms_[form_][key_] = std::move(value);
    return true;
  }
  bool start_object(std::size_t /*size*/) override {
    if (depth_ == 0) sawObject_ = true;
    // depth_ is read before the increment, so depth 1 means a form object inside the top one.
    if (depth_ == 1) forms_[form_];  // a form whose fields are all empty still counts
    if (depth_ >= 2) other();
    ++depth_;
    return true;
  }
  bool key(string_t& value) override {
    (depth_ == 1 ? form_ : key_) = std::move(value);
    return true;
  }
  bool end_object() override {
    --depth_;
    return true;
  }
  bool start_array(std::size_t /*size*/) override {
    ++depth_;
    return other();
  }
  bool end_array() override {
    --depth_;
    return true;
  }
  bool parse_error(std::size_t /*position*/, const std::string& /*token*/,
                   const nlohmann::detail::exception& /*fault*/) override {
    damaged_ = true;
    // Returning false stops parsing, and fields collected so far stay in forms_.
    return false;
  }

  // A top value that is not an object, such as a number or an array, counts as damaged.
  bool damaged() const { return damaged_ || !sawObject_; }

 private:
  // A value this program never writes: the file is not as it left it.
  bool other() {
    damaged_ = true;
    // Returning true lets parsing go on, so later fields are still kept.
    return true;
  }
  RememberedInputs& forms_;
  std::string form_;
  std::string key_;
  int depth_ = 0;
  bool damaged_ = false;
  bool sawObject_ = false;  // only an object at the top is a file of inputs
};

// Reads without the lock; moves a damaged file aside.
InputsRead ReadAndSetAside(const std::filesystem::path& file) {
  InputsRead read;
  bool cut = false;
  const auto bytes = ReadWholeFile(file, &read.fault, kMaxInputsFileBytes, &cut);
  if (!bytes) return read;
  if (bytes->empty()) return read;
  FieldCollector collector(read.forms);
  json::sax_parse(*bytes, &collector);
  // Here the file was cut at the size limit or is damaged. What was read stays in read.forms
  // either way.
  if (!cut && !collector.damaged()) return read;
  std::string fault;
  const auto aside = SetAside(file, &fault);
  if (!aside) {
    read.fault = "the remembered inputs in " + file.string() + " are damaged and " + fault;
    return read;
  }
  read.notice = "The remembered inputs were damaged" +
                std::string(cut ? " (the file is larger than " +
                                      std::to_string(kMaxInputsFileBytes >> 20) + " MiB)"
                                : "") +
                "; what could be read is kept. The file is kept as " + aside->string() + ".";
  return read;
}

}  // namespace

bool IsKeptInputText(std::string_view utf8) {
  return utf8 != Utf16ToUtf8(kNoValueText) && utf8.size() <= kMaxKeptFieldBytes;
}

InputsRead LoadRememberedInputs(const std::filesystem::path& file) {
  // The lock keeps another copy from replacing the file while this one may set it aside.
  const FolderLock lock(file.parent_path());
  return ReadAndSetAside(file);
}

std::string RememberFormInputs(const std::filesystem::path& file, const std::string& form,
                               const std::map<std::string, std::string>& fields, InputsRead& read) {
  std::error_code ignored;
  // The folder must exist before its lock file can be made.
  std::filesystem::create_directories(file.parent_path(), ignored);
  const FolderLock lock(file.parent_path());
  if (!lock.fault().empty()) return lock.fault();
  // The file is reread under the lock, so forms another copy saved since the last load are kept.
  InputsRead now = ReadAndSetAside(file);
  if (!now.fault.empty()) {
    read.fault = now.fault;
    return now.fault + "; it is left as it is";
  }
  if (!now.notice.empty()) read.notice = now.notice;
  auto& kept = now.forms[form];
  // The form's old fields are replaced, not merged: a field left out is forgotten.
  kept.clear();
  for (const auto& [name, text] : fields) {
    if (IsKeptInputText(text)) kept[name] = text;
    if (text.size() > kMaxKeptFieldBytes) {
      read.notice = "The field " + name + " of " + form + " holds more than " +
                    std::to_string(kMaxKeptFieldBytes >> 20) +
                    " MiB, more than any form needs; it is not remembered.";
    }
  }
  // An empty field map removes the form from the file.
  if (fields.empty()) now.forms.erase(form);
  nlohmann::ordered_json all = nlohmann::ordered_json::object();
  for (const auto& [className, texts] : now.forms) {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (const auto& [name, text] : texts) object[name] = text;
    all[className] = std::move(object);
  }
  // read receives exactly what is written.
  read.forms = std::move(now.forms);
  read.fault.clear();
  return WriteFileAtomically(
      file, all.dump(1, '\t', false, nlohmann::ordered_json::error_handler_t::replace) + '\n');
}

}  // namespace vertora
