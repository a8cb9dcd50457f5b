#pragma once
// Documents made from fuzz input, for the targets that check what the program writes:
// every byte chooses something a user could have typed — texts, quantities, prices,
// units, taxless lines, discounts, subtotal lines, the tax settings — so that the
// writers meet the documents of real use and their corners alike.
#include <cstddef>
#include <cstdint>
#include <string>

#include "model/company_info.h"
#include "model/estimate_list.h"

namespace qmfuzz {

// The input read a piece at a time. Past its end every read answers zero, so that any
// input, the empty one too, makes a document; a zero chooses the ordinary case (a named
// customer and seller, a slip number, a date of this era).
class FuzzBytes {
 public:
  FuzzBytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  bool Flag() { return (Byte() & 1) != 0; }
  // A number from `low` to `high`, both included.
  long long Number(long long low, long long high);
  // Up to `maxPieces` pieces of text from a table of what users type: kanji, kana,
  // half-width katakana, digits, Latin letters, symbols of the trade (㎡, ①, ～), the
  // characters Shift-JIS has twice or not at all, and spaces.
  std::string Text(int maxPieces);
  bool AtEnd() const { return at_ >= size_; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// The document: the customer block, the header fields with their print marks, the slip
// number and a slip date (a real date mostly, in the era or the Western form), the tax
// rate (10, 8 or 0 %), its rounding, per line or once, entered with or without tax, and
// up to `maxLines` lines — item lines with quantity and price, lump sums typed as an
// amount, discounts, taxless lines, empty lines and subtotal lines — calculated as the
// editor calculates them.
void FillDocument(FuzzBytes& in, qm::TMxEstimateObjectList& doc, int maxLines);

// A company profile as the seller: names, address, a registration number and a Peppol
// ID in their right forms, and a bank account.
void FillCompany(FuzzBytes& in, qm::TMxCampanyInfo& company);

}  // namespace qmfuzz
