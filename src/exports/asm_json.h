#pragma once
// Reads as an Allotrope Simple Model document for plate readers (release
// REC/2025/03), the form LIMS and ELN systems import: one plate reader
// document per read, in the order given (a series in cycle order), each
// with one measurement document per well that has a value: the absorbance
// in mAU (an optical density of 1.234 is 1234 mAU), the wavelength and
// reference wavelength, the read's UUID and the well, and the raw counts as
// custom information. The reader (its stable name and model) is the device
// of the whole document, taken from the first read.
//
// The text comes in pieces, so that a series can be written as it is read
// and a long list from the history need not be held whole.
#include <string>

#include "core/read_out.h"
#include "exports/export_result.h"
#include "exports/read_source.h"
#include "exports/text_sink.h"

namespace exports {

inline constexpr const char* kAsmManifest =
    "http://purl.allotrope.org/manifests/plate-reader/REC/2025/03/plate-reader.manifest";
inline constexpr const char* kReaderModel = "96-well absorbance reader, six filter positions";

// The device's identifier in the document: the adapter's stable name, else
// its port, else "unknown".
std::string deviceIdentifier(const core::ReadOut& read);

// The absorbance of a value (an optical density) in mAU, free of the
// binary noise of the multiplication: 1.234 gives exactly 1234.
double milliAbsorbance(double value);

class AsmWriter {
public:
    // Everything up to and including `read`'s plate reader document; the
    // first call brings the document's head.
    std::string next(const core::ReadOut& read);
    // What closes the document; "" when no read was written.
    std::string end() const;

private:
    bool started_ = false;
};

// The whole document of one read.
std::string asmDocument(const core::ReadOut& read);

// All reads of the source in one document; a failed read refuses the whole
// export (nothing is written to a file).
ExportResult writeAsm(const ReadOutSource& reads, TextSink& sink);
ExportResult exportAsm(const ReadOutSource& reads, const std::string& path);

}  // namespace exports
