/*
 * Resolves the keys users give for fields and buttons: a key that spells a whole decimal int is
 * looked up as a control id, any other as a name. The file also joins distinct names for messages
 * about unknown keys, and lists each input once across sections.
 */
#include "forms/field_keys.h"

#include <algorithm>
#include <charconv>

namespace vertora {

std::string FieldLabel(const FormSpec& form, int controlId) {
  const DialogTemplate* layout = FindDialogTemplate(form.templateId);
  return layout == nullptr ? std::string() : FieldLabel(*layout, controlId);
}

std::string_view FormCaption(const FormSpec& form) {
  return form.caption;
}

std::optional<int> IdOf(std::string_view key) {
  int id = 0;
  const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), id);
  // "1017" gives 1017 and "-5" gives −5, while "", "12a" and "1e3" give nothing, since from_chars
  // must consume the whole key.
  if (key.empty() || error != std::errc() || end != key.data() + key.size()) return std::nullopt;
  return id;
}

namespace {

// Each name once, in the form's order.
template <class Item, class Items>
void AppendNames(std::string& names, const Items& items) {
  for (const Item& item : items) {
    const std::string name(item.name);
    // Wrapping both sides in ", " matches whole names only, so "profit" is not taken as already
    // present inside "net_profit"; empty names are skipped.
    if (name.empty() || (", " + names + ", ").find(", " + name + ", ") != std::string::npos)
      continue;
    if (!names.empty()) names += ", ";
    names += name;
  }
}

}  // namespace

const Input* InputByKey(const FormSpec& form, std::string_view key) {
  // A key that spells a number is never tried as a name.
  if (const auto id = IdOf(key)) return form.input(*id);
  return form.inputNamed(key);
}

const Section* SectionByKey(const FormSpec& form, std::string_view key) {
  if (const auto id = IdOf(key)) return form.section(*id);
  return form.sectionNamed(key);
}

const Result* ResultByKey(const FormSpec& form, std::string_view key) {
  const auto id = IdOf(key);
  for (const Section& section : form.sections) {
    for (const Result& result : section.results) {
      // The first match wins, with sections in form order.
      if (id ? result.id == *id : result.name == key) return &result;
    }
  }
  return nullptr;
}

std::string ResultNames(const FormSpec& form) {
  std::string names;
  for (const Section& section : form.sections) AppendNames<Result>(names, section.results);
  return names;
}

std::string InputNames(const FormSpec& form) {
  std::string names;
  for (const Section& section : form.sections) AppendNames<Input>(names, section.inputs);
  return names;
}

std::string ButtonNames(const FormSpec& form) {
  std::string names;
  AppendNames<Section>(names, form.sections);
  return names;
}

std::vector<const Input*> DistinctInputs(const FormSpec& form) {
  std::vector<const Input*> inputs;
  for (const Section& section : form.sections) {
    for (const Input& input : section.inputs) {
      // Inputs count as the same by control id; the Input of the first section that has it is the
      // one kept.
      const bool seen = std::ranges::any_of(
          inputs, [&input](const Input* known) { return known->id == input.id; });
      if (!seen) inputs.push_back(&input);
    }
  }
  return inputs;
}

}  // namespace vertora
