#include "cli/front/json_writer.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "base/utf8.h"

namespace qm::cli {
namespace {

constexpr const char* kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// The ASCII bytes that stand in a JSON string as they are.
constexpr auto kPlainAscii = [] {
  std::array<bool, 256> plain{};
  for (int c = 0x20; c < 0x80; ++c) plain[static_cast<std::size_t>(c)] = c != '"' && c != '\\';
  return plain;
}();

// Appends `text` quoted. Runs of bytes that need no escape go out in one piece.
void AppendQuoted(std::string& out, std::string_view text) {
  out += '"';
  std::size_t run = 0;  // the first byte not written yet
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    const auto u = static_cast<unsigned char>(c);
    if (kPlainAscii[u]) {
      ++i;
      continue;
    }
    if (u >= 0x80) {
      // Three bytes led by E1–EC or EE–EF (most of Japanese text) are whole characters
      // whenever both followers are continuation bytes: neither overlong nor surrogates.
      if (u >= 0xE1 && u != 0xED && i + 2 < text.size() && (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80 &&
          (static_cast<unsigned char>(text[i + 2]) & 0xC0) == 0x80 && u <= 0xEF) {
        i += 3;
        continue;
      }
      if (const std::size_t len = utf8::SequenceLength(text, i)) {
        i += len;
        continue;
      }
    }
    out.append(text, run, i - run);
    ++i;
    run = i;
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (u >= 0x80) {
          out += kReplacement;
        } else {
          char esc[8];
          std::snprintf(esc, sizeof esc, "\\u%04x", u);
          out += esc;
        }
    }
  }
  out.append(text, run, text.size() - run);
  out += '"';
}

}  // namespace

std::string JsonQuote(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  AppendQuoted(out, text);
  return out;
}

void JsonWriter::NewLine(std::size_t depth) {
  out_ += '\n';
  out_.append(2 * depth, ' ');
}

void JsonWriter::BeforeValue() {
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (stack_.empty()) return;
  if (stack_.back()++ > 0) out_ += ',';
  NewLine(stack_.size());
}

void JsonWriter::Key(std::string_view key) {
  if (stack_.back()++ > 0) out_ += ',';
  NewLine(stack_.size());
  AppendQuoted(out_, key);
  out_ += ": ";
  afterKey_ = true;
}

void JsonWriter::Open(char bracket) {
  BeforeValue();
  out_ += bracket;
  stack_.push_back(0);
}

void JsonWriter::Close(char bracket) {
  const bool empty = stack_.back() == 0;
  stack_.pop_back();
  if (!empty) NewLine(stack_.size());
  out_ += bracket;
}

void JsonWriter::BeginObject() { Open('{'); }
void JsonWriter::EndObject() { Close('}'); }
void JsonWriter::BeginArray() { Open('['); }
void JsonWriter::EndArray() { Close(']'); }

void JsonWriter::String(std::string_view text) {
  BeforeValue();
  AppendQuoted(out_, text);
}

void JsonWriter::Bool(bool value) {
  BeforeValue();
  out_ += value ? "true" : "false";
}

void JsonWriter::Integer(std::int64_t value) {
  BeforeValue();
  out_ += std::to_string(value);
}

void JsonWriter::Number(double value) {
  BeforeValue();
  // Shortest text that reads back as the same double; JSON has no NaN or infinity.
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  out_ += (ec == std::errc() && std::isfinite(value)) ? std::string(buf, end) : "null";
}

void JsonWriter::Null() {
  BeforeValue();
  out_ += "null";
}

std::string JsonWriter::Take() {
  out_ += '\n';
  std::string out = std::move(out_);
  out_.clear();
  stack_.clear();
  afterKey_ = false;
  return out;
}

}  // namespace qm::cli
