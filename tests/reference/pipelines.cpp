/*
 * Puts the different ways of rewriting a scenario behind one function type, so that the same input
 * can be run through each and the results compared. outcomeOf runs one pipeline on its own copy of
 * the bytes and turns what it returns or throws into a plain value; describe makes that value
 * readable when a comparison fails. The byte pipelines differ in how the bytes are held and which
 * kernel set is forced, the text ones in the Assignment they pass.
 */
#include "tests/reference/pipelines.h"

#include <sstream>

#include "renumber/bytes/rewrite_bytes.h"
#include "tests/reference/failure.h"
#include "tests/reference/scenario_codec.h"
#include "tests/reference/text_pipeline.h"

namespace rumitaku::reference {
namespace {

// Fixes the Assignment argument, which the function pointer in Pipeline has no room for.
RewriteResult textOnePass(std::string bytes, const RewriteOptions& options) {
  return rewriteScenarioText(std::move(bytes), options, Assignment::OnePass);
}

RewriteResult textLiteral(std::string bytes, const RewriteOptions& options) {
  return rewriteScenarioText(std::move(bytes), options, Assignment::Literal);
}

// As a mapped file comes: read-only bytes, written from where they lie.
RewriteResult bytesReadOnly(std::string bytes, const RewriteOptions& options) {
  return bytes::rewriteScenarioBytes(ScenarioBytes::readOnly(std::move(bytes)), options);
}

}  // namespace

std::string escapedBytes(std::string_view bytes) {
  std::ostringstream out;
  for (char c : bytes) {
    // Without the cast a byte such as 0x82 could be negative where char is signed, and the shift
    // below would index outside kDigits. The backslash is escaped as well, so a literal "\x41" in
    // the bytes cannot be mistaken for an escape.
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F && byte != '\\') {
      out << c;
    } else {
      static constexpr char kDigits[] = "0123456789abcdef";
      out << "\\x" << kDigits[byte >> 4] << kDigits[byte & 15];
    }
  }
  return out.str();
}

namespace {

std::string escaped(std::u16string_view text) {
  std::ostringstream out;
  for (char16_t c : text) {
    if (c >= 0x20 && c < 0x7F) {
      out << static_cast<char>(c);
    } else {
      out << "\\u" << std::hex << static_cast<int>(c) << std::dec;
    }
  }
  return out.str();
}

}  // namespace

// Built on the first call and kept until the program ends, so the reference stays valid and the
// lists below can copy from it whatever the order of static initialization.
const Pipeline& bytePipeline() {
  static const Pipeline pipeline{"bytes", &bytes::rewriteScenarioBytes};
  return pipeline;
}

const Pipeline& readOnlyBytePipeline() {
  static const Pipeline pipeline{"bytes_read_only", &bytesReadOnly};
  return pipeline;
}

const Pipeline& onePassPipeline() {
  static const Pipeline pipeline{"text_one_pass", &textOnePass};
  return pipeline;
}

const Pipeline& literalPipeline() {
  static const Pipeline pipeline{"text_literal", &textLiteral};
  return pipeline;
}

const std::vector<Pipeline>& allPipelines() {
  static const std::vector<Pipeline> pipelines{bytePipeline(), readOnlyBytePipeline(),
                                               onePassPipeline(), literalPipeline()};
  return pipelines;
}

const std::vector<Pipeline>& nonLiteralPipelines() {
  static const std::vector<Pipeline> pipelines{bytePipeline(), readOnlyBytePipeline(),
                                               onePassPipeline()};
  return pipelines;
}

const std::vector<Pipeline>& allPipelinesOnEveryKernel() {
  static const std::vector<Pipeline> pipelines = [] {
    std::vector<Pipeline> found;
    for (const Pipeline& onBytes : {bytePipeline(), readOnlyBytePipeline()}) {
      for (const bytes::KernelSet& kernels : bytes::availableKernelSets()) {
        // The kernel set's name becomes part of the pipeline's name, so a failing test tells which
        // set it ran on. With n sets the list holds 2n + 2 pipelines, the text ones once each with
        // no set forced.
        found.push_back({onBytes.name + "_" + kernels.name, onBytes.rewrite, kernels});
      }
    }
    found.push_back(onePassPipeline());
    found.push_back(literalPipeline());
    return found;
  }();
  return pipelines;
}

PipelineOutcome outcomeOf(const Pipeline& pipeline, std::string_view bytes,
                          const RewriteOptions& options) {
  PipelineOutcome outcome;
  // Declared outside the try block so that the forced set lasts through the whole run and is
  // released when the function returns, also after an exception.
  std::optional<bytes::ForcedKernelSet> forced;
  if (pipeline.kernels) forced.emplace(*pipeline.kernels);
  try {
    RewriteResult result = pipeline.rewrite(std::string(bytes), options);
    outcome.bytes = result.bytes.joined();
    // The three lists grow together: entry i of plan, places and placeLines belongs to the same
    // target.
    for (const IdAssignment& a : result.plan) {
      outcome.plan.emplace_back(a.oldName, a.newId);
      outcome.places.push_back(a.places);
      outcome.placeLines.push_back(a.placeLines);
    }
  } catch (const ProblemError& stop) {
    // The numbering's warnings stop every pipeline alike; what the run
    // refuses or fails on is a failure of the pipeline.
    const bool warning = severityOf(stop.problem()) == Severity::Warning;
    // When rewrite throws, bytes and plan are still empty, so two stopped runs compare equal if
    // their kind and message agree.
    outcome.kind = warning ? PipelineOutcome::Kind::Warning : PipelineOutcome::Kind::Failure;
    outcome.message = describe(stop.problem());
  } catch (const std::exception& failure) {
    // A RenumberRefusal ends here too and is reported as a failure, with the description it
    // carries.
    outcome.kind = PipelineOutcome::Kind::Failure;
    outcome.message = descriptionOf(failure);
  }
  return outcome;
}

std::string describe(const PipelineOutcome& outcome) {
  std::ostringstream out;
  switch (outcome.kind) {
    case PipelineOutcome::Kind::Written:
      out << "written \"" << escapedBytes(outcome.bytes) << "\", plan";
      for (const auto& [oldName, newId] : outcome.plan) {
        out << ' ' << escaped(oldName) << "->" << escaped(newId);
      }
      if (!outcome.places.empty()) out << ", places";
      for (const std::size_t places : outcome.places) out << ' ' << places;
      if (!outcome.placeLines.empty()) out << ", lines";
      for (const std::vector<std::size_t>& lines : outcome.placeLines) {
        out << " [";
        for (std::size_t i = 0; i < lines.size(); ++i) out << (i > 0 ? " " : "") << lines[i];
        out << ']';
      }
      break;
    case PipelineOutcome::Kind::Warning:
      out << "warning " << escaped(outcome.message);
      break;
    case PipelineOutcome::Kind::Failure:
      out << "failure " << escaped(outcome.message);
      break;
  }
  return out.str();
}

}  // namespace rumitaku::reference
