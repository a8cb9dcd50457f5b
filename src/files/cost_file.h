#pragma once
// The cost file (.QMC): the cost breakdown of a document, kept beside its estimate file
// because that format has no field for it. CP932 text, one record per line ended by
// CR LF, each record comma text (base/comma_text.h) led by its kind:
//
//   QUILLMARK-COSTS,1                      format and version; always the first line
//   ESTIMATE,<sha256>                      the estimate file's bytes it was written with,
//                                          64 lower-case hex digits
//   RATE,<key>,<value>                     one per key of CostRateKeys(), as CostRateText
//   LINE,<index>,<name>,<trade>,<kind>,<material>,<labour>,<worker-days>
//                                          one per line with a breakdown, by ascending
//                                          index (0 = first line); the item name (品名)
//                                          it belongs to; kind as CostKindKey; an empty
//                                          price or day count is one not given
//   STEP,<step>,<preparation days>,<work days>
//                                          the schedule rows in order
//   END,<number of records before it>      always the last line
//
// Numbers are decimal texts as Currency writes them. A file cut anywhere lacks its END
// record or its last line end and is refused.
#include <string>
#include <string_view>
#include <vector>

#include "model/cost_breakdown.h"
#include "model/estimate_list.h"

namespace qm {

struct CostFileLine {
  int index = 0;
  std::string name;  // the item name of the line it was written for
  LineCost cost;
  friend bool operator==(const CostFileLine&, const CostFileLine&) = default;
};

struct CostFile {
  std::string estimateHash;
  CostRates rates;
  std::vector<CostFileLine> lines;
  std::vector<ScheduleRow> schedule;
  friend bool operator==(const CostFile&, const CostFile&) = default;
};

// What of `doc` goes into its cost file.
CostFile CostFileOf(const TMxEstimateObjectList& doc, std::string estimateHash);

// The bytes of the file. Throws qm::Error for a text the format cannot carry (a line end
// or NUL) or that CP932 cannot hold.
std::string WriteCostFile(const CostFile& file);

// Reads the bytes of a cost file; a rate the file does not give keeps its value in
// `baseRates`. Throws qm::Error saying what is wrong where; nothing is read in part.
CostFile ReadCostFile(std::string_view bytes, const CostRates& baseRates);

struct CostFileMatch {
  int kept = 0;     // line breakdowns put on the line of their index
  int dropped = 0;  // left out: no line at their index, or one of another item name
};

// Puts the file's rates and schedule on `doc`, and each line's breakdown on the line of
// its index when that line has the item name it was written for.
CostFileMatch ApplyCostFile(const CostFile& file, TMxEstimateObjectList& doc);

}  // namespace qm
