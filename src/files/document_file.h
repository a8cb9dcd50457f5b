#pragma once
// Saving, opening and deleting a user's document: its estimate file (.QM1) and the
// companions beside it (companion_files.h), together. Every window and command that
// saves or opens a document goes through here, never through the estimate file alone.
#include <string>
#include <string_view>
#include <vector>

#include "base/clock.h"
#include "model/cost_breakdown.h"
#include "model/estimate_list.h"

namespace qm {

// The SHA-256 of an estimate file's bytes as a cost file names them: 64 lower-case hex
// digits.
std::string EstimateHash(std::string_view bytes);

// Writes `doc` as the estimate file `path` and, when it holds a breakdown
// (HasCostBreakdown), its cost file; a save without one removes the cost file there was.
// The saved time comes from `clock`, or is `savedAt` as a file holds it. Throws qm::Error
// naming the file that could not be written; the files are then as they were. The
// estimate file's bytes are exactly those of TMxEstimateObjectList::Serialize.
void SaveDocument(const TMxEstimateObjectList& doc, const std::string& path, const std::string& comment,
                  const Clock& clock = SystemClock());
void SaveDocument(const TMxEstimateObjectList& doc, const std::string& path, const std::string& comment,
                  std::string_view savedAt);

// Reads the estimate file `path` into `doc`, which stays as it was when that fails
// (qm::Error naming the file). The document's rates are `settingsRates` unless its cost
// file gives them. A cost file that is damaged is left out; one written with other bytes
// of the estimate file (changed elsewhere, or a save cut short), or one whose line names
// do not match, gives only what matches. Answers what the user is to be told about the
// cost file: nothing, or one message naming it.
std::vector<std::string> OpenDocument(TMxEstimateObjectList& doc, const std::string& path,
                                      const CostRates& settingsRates, EstimateFileInfo* info = nullptr);
// The same from the estimate file's bytes, already read from `path`; the reader's error
// does not name the file.
std::vector<std::string> OpenDocumentBytes(TMxEstimateObjectList& doc, const std::string& path, std::string_view bytes,
                                           const CostRates& settingsRates, EstimateFileInfo* info = nullptr);

// Deletes the estimate file and then its companions. False when a file stays.
bool DeleteDocument(const std::string& path);

}  // namespace qm
