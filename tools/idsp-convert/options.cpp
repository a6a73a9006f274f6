/*
 * Turns the command line into a checked Options value and builds the texts that go with it.
 * ParseOptions reads the arguments left to right, tests each value by itself and collects the long
 * names of the options in a set. CheckCombination then judges them together, so its rules don't
 * depend on the order they were typed in. The set is needed because a field that still holds its
 * default can't show whether its option was given. Refusals are thrown as UsageError, so an
 * Options that is returned has passed the checks, except after --help or --version, which return
 * at once.
 */
#include "options.h"

#include <errno.h>
#include <stdlib.h>
#include <string.h>

#include <initializer_list>
#include <iterator>
#include <set>
#include <string>
#include <thread>

#include "core/instruction_sets.h"
#include "idsp/idsp_c.h"
#include "png_writer.h"
#include "y4m.h"

namespace idsp_tool {
namespace {

// Why --interlaced-chroma does nothing elsewhere.
const char kInterlacedChromaReaders[] =
    ": only YUY2 and RGB output without --deinterlace widen chroma rows, and planar output "
    "cuts down those of 4:2:2 or 4:4:4 input";

// The names of the formats that pass keep, in the order --info lists them,
// separated by separator.
template <class Keep>
std::string FormatNames(const char* separator, Keep keep) {
  std::string text;
  for (const OutputFormat& format : OutputFormats()) {
    if (!keep(format)) continue;
    // Testing text rather than the loop index keeps formats that were skipped from leaving a stray
    // separator at the front.
    if (!text.empty()) text += separator;
    text += format.name;
  }
  return text;
}

// The sources' names joined: "i420|nv12|..." or "i420, nv12, ... or uyvy".
std::string SourceChoices(const char* separator, const char* lastSeparator) {
  std::string text;
  for (size_t i = 0; i < std::size(idsp::kSources); ++i) {
    // The separator goes in front of a name, and the last name gets its own: three names a, b, c
    // with ", " and " or " give "a, b or c".
    if (i > 0) text += i + 1 == std::size(idsp::kSources) ? lastSeparator : separator;
    text += idsp::kSources[i]->name;
  }
  return text;
}

// The names joined: "auto|scalar|mmx..." or "auto, scalar, ... or avx2".
std::string IsaChoices(const char* separator, const char* lastSeparator) {
  const auto& names = idsp::kNamedCeilings;
  std::string text;
  for (size_t i = 0; i < names.size(); ++i) {
    // The first name gets no separator, so a table of one entry would give the bare name.
    if (i > 0) text += i + 1 == names.size() ? lastSeparator : separator;
    text += names[i].name;
  }
  return text;
}


// Reads a decimal number and throws, naming the option and the range, unless the whole text is a
// number within low and high, both included.
int64_t ParseInteger(const std::string& option, const std::string& text, int64_t low,
                     int64_t high) {
  char* end = nullptr;
  // strtoll reports overflow through errno but doesn't clear it on success, so a value left by an
  // earlier call would make a good number fail.
  errno = 0;
  const long long value = strtoll(text.c_str(), &end, 10);
  // Empty text needs its own test: strtoll returns 0 for it with end at the terminator, which
  // would pass wherever 0 is in range. "12x" fails because end stops at the x, and a number too
  // large for long long fails through errno.
  if (text.empty() || *end != '\0' || errno != 0 || value < low || value > high) {
    throw UsageError{option + " takes a whole number from " + std::to_string(low) + " to " +
                     std::to_string(high) + ", not \"" + text + "\""};
  }
  return value;
}

// The processors this program may run on, at most kMaxThreads.
int ProcessorCount() {
  const unsigned count = std::thread::hardware_concurrency();
  // hardware_concurrency may return 0 when the count is unknown, and at least one worker is
  // needed. A machine with 128 processors gives 64.
  return count == 0 ? 1 : count > kMaxThreads ? kMaxThreads : static_cast<int>(count);
}

// Options that a mode ignores are refused rather than silently dropped.
void CheckOnly(const std::set<std::string>& given, const char* mode,
               std::initializer_list<const char*> allowed) {
  // The set is sorted, so of several misfits the first by name is reported, not the first typed.
  // The mode itself is in the set too and has to be let through. With --info --flip, --flip is
  // neither the mode nor allowed and is refused.
  for (const std::string& option : given) {
    bool fits = option == mode;
    for (const char* name : allowed) fits = fits || option == name;
    if (!fits) throw UsageError{option + " does nothing with " + mode};
  }
}

// Whether path ends in suffix.
bool EndsWith(const std::string& path, const char* suffix) {
  const size_t n = strlen(suffix);
  // The strict comparison keeps the subtraction from wrapping below zero and means that a path
  // which is nothing but the suffix doesn't count. Case matters: "CLIP.Y4M" doesn't end in ".y4m".
  return path.size() > n && path.compare(path.size() - n, n, suffix) == 0;
}

// The colour model decides RGB output and the previews of YUV output, and
// nothing else; the library's own model has no choice of range.
void CheckColour(const std::set<std::string>& given, const Options& options) {
  // This concerns only an explicit --colour default. With --range alone the matrix is still
  // kUnset, which passes.
  if (options.colourMatrix == ColourMatrix::kDefault && given.count("--range") != 0) {
    throw UsageError{"--range does nothing with --colour default: the library's own model is "
                     "full range"};
  }
  // RGB output uses the colour model directly and a PNG pattern means there are previews; past
  // this line neither is so, and both options would have no effect.
  if (IsRgb(*options.format) || !options.pngPattern.empty()) return;
  for (const char* option : {"--colour", "--range"}) {
    if (given.count(option) != 0) {
      throw UsageError{std::string(option) + " does nothing with " + options.format->name +
                       " without --png: YUV output is not converted, only its previews are"};
    }
  }
}

// Applies the rules that involve more than one option, stopping at the first that is broken. Their
// order matters: later ones dereference the format and rely on the two changes made here, the
// field-separating variant and the Y4M flag taken from the file name.
void CheckCombination(const std::set<std::string>& given, Options* options) {
  // The input isn't an option and so isn't in the set; CheckOnly would not notice it, which is why
  // it is tested first.
  if ((options->info || options->demo) && !options->input.empty()) {
    throw UsageError{std::string(options->info ? "--info" : "--demo") + " takes no input (" +
                     options->input + ")"};
  }
  // The two modes leave before the demands for an input and a format. When both are given --info
  // is the one that counts, and --demo is refused as doing nothing with it.
  if (options->info) return CheckOnly(given, "--info", {"--isa"});
  if (options->demo) return CheckOnly(given, "--demo", {"--output", "--isa", "--quiet"});
  if (options->input.empty()) throw UsageError{"no input given"};
  if (options->format == nullptr) throw UsageError{"no output format given (-f)"};
  // A format that already separates the fields is kept as it is, so naming one together with
  // --fields is no error. Otherwise the variant is looked up by code, and a format without one
  // ends in the null below.
  if (options->fields && !options->format->fieldsSeparated) {
    options->format = FindOutputFormat(options->format->fieldsCode);
    if (options->format == nullptr) {
      throw UsageError{"--fields applies to the planar formats yv12, iyuv and i420"};
    }
  }
  // Taken only after the swap above, so that the checks below see the field-separating variant,
  // not the format that was typed.
  const OutputFormat& format = *options->format;
  // Has to come before the next test, so that a packed format with -o clip.y4m is refused just as
  // it is with --y4m.
  if (EndsWith(options->output, ".y4m")) options->y4mOutput = true;
  if (options->y4mOutput && IsPacked(format)) {
    throw UsageError{"YUV4MPEG2 output holds planar formats only, not " + format.name};
  }
  if (options->y4mOutput && options->output.empty()) {
    throw UsageError{"--y4m needs -o FILE or -o -"};
  }
  if (options->output.empty() && options->pngPattern.empty()) {
    throw UsageError{"nothing to write: give -o FILE, -o - (standard output) or --png PATTERN"};
  }
  // maxFrames is -1 unless --frames was given, so leaving that option out also demands a frame
  // number in the pattern.
  if (!options->pngPattern.empty() && !options->pngNumbered && options->maxFrames != 1) {
    throw UsageError{"--png " + options->pngPattern +
                     " holds no frame number such as %04d, so each frame would overwrite the "
                     "last: add one, or give --frames 1"};
  }
  // ParseOptions has already merged --deinterlace and --method into this field, so it is final
  // here.
  const bool deinterlace = options->deinterlacing != Deinterlacing::kOff;
  // --method alone asks for deinterlacing too; messages name what was given.
  const char* deinterlaceOption = given.count("--deinterlace") != 0 ? "--deinterlace" : "--method";
  if (deinterlace && format.fieldsSeparated) {
    // The parentheses build a std::string first; without them two character pointers would be
    // added, which doesn't compile.
    throw UsageError{deinterlaceOption + (" does nothing with " + format.name) +
                     ": the fields are separated, not blended"};
  }
  if (given.count("--interlaced-chroma") != 0 && deinterlace) {
    throw UsageError{std::string("--interlaced-chroma does nothing with ") + deinterlaceOption +
                     kInterlacedChromaReaders};
  }
  // Of YUV4MPEG2 input the header names the source (Convert checks it then).
  if (options->rawWidth > 0) {
    // A positive width means --size was given, so the layout is settled already. rawSource starts
    // as I420 and a failed lookup throws, so it can't be null here.
    const std::string unused = UnusedInterlacedChroma(*options, *options->rawSource);
    if (!unused.empty()) throw UsageError{unused};
  }
  // Covers no deinterlacing at all as well as the blend. The set is asked because --rate frame
  // leaves fieldRate at false, the same as no --rate.
  if (options->deinterlacing != Deinterlacing::kAdaptive) {
    for (const char* option : {"--rate", "--field-order"}) {
      if (given.count(option) != 0) {
        throw UsageError{std::string(option) +
                         " applies to --deinterlace --method adaptive (the blend works within "
                         "one frame, one output frame per input frame)"};
      }
    }
  }
  CheckColour(given, *options);
  if (options->flip && IsPlanar(format)) {
    throw UsageError{"--flip applies to the packed formats (" + FormatNames(", ", IsPacked) + ")"};
  }
  // Only 1 means that --progress was given; the default of -1 goes along with --quiet.
  if (options->quiet && options->progress == 1) {
    throw UsageError{"--progress and --quiet contradict each other"};
  }
  // Goes by the name alone, as no file is opened here, and standard input has no name to judge.
  if (options->rawWidth > 0 && options->input != "-" && EndsWith(options->input, ".y4m")) {
    throw UsageError{"--size is for raw " + SourceText(*options->rawSource) + " input; " +
                     options->input + " is YUV4MPEG2, whose header gives the size"};
  }
  // rawSource can't tell whether the option was given, since it points to I420 by default; the set
  // can.
  if (given.count("--input-format") != 0 && options->rawWidth == 0) {
    throw UsageError{"--input-format is for raw input and needs --size WxH (a YUV4MPEG2 "
                     "header gives the layout in its C tag)"};
  }
}

}  // namespace

// {formats}, {fields} and {isa} stand for the formats, the field-separating
// ones and the --isa choices.
const char kUsageTemplate[] =
    "usage: idsp-convert [options] INPUT -f FORMAT -o OUTPUT | --png PATTERN\n"
    "       idsp-convert --info [--isa ISA]\n"
    "       idsp-convert --demo [-o DIRECTORY] [--isa ISA] [--quiet]\n"
    "\n"
    "INPUT is a YUV4MPEG2 file (4:2:0, 4:2:2 or 4:4:4: C420*, C422, C444), raw frames\n"
    "with --size (I420, or the layout of --input-format), or - for standard input.\n"
    "\n"
    "  -f, --format FORMAT      {formats}\n"
    "                           (also {fields}),\n"
    "                           a FourCC such as YV12 or a code (0xE436EB7E)\n"
    "  -o, --output FILE        raw frames, or YUV4MPEG2 for a planar format when FILE ends\n"
    "                           in .y4m or --y4m is given; - for standard output\n"
    "      --y4m                write YUV4MPEG2 (planar formats)\n"
    "      --flip               packed formats bottom-up, as Windows bitmaps are stored\n"
    "      --png PATTERN        a PNG per frame, e.g. out/frame%04d.png (numbered from 1)\n"
    "      --size WxH           the input is raw frames of this size\n"
    "      --input-format {sources}\n"
    "                           the layout of raw input (default i420): planar 4:2:0,\n"
    "                           NV12/NV21 (Y, then U V or V U pairs), planar 4:2:2 or\n"
    "                           4:4:4, or packed 4:2:2 (YUY2, UYVY); 4:2:2 and 4:4:4\n"
    "                           convert with the formats and modes the library takes\n"
    "                           them in (the others are refused)\n"
    "      --deinterlace        deinterlace, with the method of --method\n"
    "      --method blend|adaptive\n"
    "                           blend (default): the 1-2-1 blend within each frame (mode 2);\n"
    "                           adaptive: motion-adaptive, over the frames before and\n"
    "                           after each one (--method alone implies --deinterlace)\n"
    "      --rate frame|field   adaptive: an output frame per input frame, at the time of\n"
    "                           its first field (default), or per field, field 0 then 1,\n"
    "                           at twice the frame rate (the Y4M F tag doubled)\n"
    "      --field-order tff|bff\n"
    "                           adaptive: the top or the bottom field first; default from\n"
    "                           the Y4M tag (It top, Ib bottom), otherwise top first; given,\n"
    "                           it wins over the tag\n"
    "      --fields             the field-separating variant of a planar format\n"
    "      --brightness N       add N to every luma sample\n"
    "      --interlaced-chroma on|off\n"
    "                           chroma rows alternate between fields (default: from the\n"
    "                           Y4M interlace tag, It/Ib/Im on; raw input off): YUY2\n"
    "                           and RGB output, and planar output of 4:2:2 or 4:4:4\n"
    "                           input, without --deinterlace\n"
    "      --colour default|bt601|bt709|bt2020\n"
    "                           the colour model of RGB output and PNG previews: the\n"
    "                           library's own (its full-range BT.601 fixed point) or a\n"
    "                           matrix, whose range is the tag's, or limited if untagged\n"
    "      --range limited|full Y' 16-235 and chroma 16-240, or 0-255; alone, with the\n"
    "                           matrix of the frame height (as without --colour)\n"
    "                           Neither: a Y4M XCOLORRANGE=LIMITED|FULL tag gives the\n"
    "                           range, and the height the matrix (BT.601 below 720\n"
    "                           lines, BT.709 from 720); untagged or raw input converts\n"
    "                           with the library's own model, as CIdsp does\n"
    "      --isa {isa}\n"
    "                           the widest instruction set the converter may use\n"
    "      --frames N           write at most N frames (at field rate: N fields)\n"
    "      --threads N|auto     convert N frames at a time (output order is kept);\n"
    "                           0 or auto: one per processor\n"
    "      --progress, --quiet  force the progress bar on, or print nothing but errors\n"
    "      --info               the processor and the converter class for every format\n"
    "      --demo               convert a built-in interlaced clip to every format\n"
    "                           (PNGs and a contact sheet, default directory out/demo)\n"
    "  -h, --help, --version\n"
    "\n"
    "Exit status: 0 done, 1 bad input or a failed write, 2 usage error, 3 the format is not\n"
    "supported by this build.\n";

std::string UsageText() {
  std::string text = kUsageTemplate;
  const auto fill = [&text](const std::string& token, const std::string& value) {
    // Replaces the first occurrence only. A token absent from the template would make find return
    // npos and replace throw std::out_of_range, so the template must keep every token that is
    // filled in here.
    text.replace(text.find(token), token.size(), value);
  };
  // This condition and the next are opposites, so each format appears in exactly one of the two
  // lists.
  fill("{formats}", FormatNames(" ", [](const OutputFormat& f) { return !f.fieldsSeparated; }));
  fill("{fields}", FormatNames(" ", [](const OutputFormat& f) { return f.fieldsSeparated; }));
  fill("{isa}", IsaChoices("|", "|"));
  fill("{sources}", SourceChoices("|", "|"));
  return text;
}

// Gives a message instead of throwing, so it can serve both raw input, whose layout the command
// line tells, and a stream whose header names it later. options.format must not be null.
std::string UnusedInterlacedChroma(const Options& options, const idsp::SourceDescriptor& source) {
  // Planar output reads the flag where it cuts 4:2:2 or 4:4:4 chroma down
  // to 4:2:0 rows: within each field, or over the whole frame.
  if (options.interlacedChroma < 0 || !IsPlanar(*options.format) ||
      source.siting != idsp::ChromaSiting::k420) {
    return "";
  }
  return "--interlaced-chroma does nothing with " + options.format->name + " from " +
         source.name + kInterlacedChromaReaders;
}

// A requested order of -1 means none was given. The reason is put together with the order, so that
// it always names the source that really decided.
FieldOrderChoice ChooseFieldOrder(int requested, char interlaceTag, bool y4mInput) {
  // Other tags, such as 'm', name no first field and count as untagged, and for raw input the tag
  // is ignored whatever it holds.
  const bool tagged = y4mInput && (interlaceTag == 't' || interlaceTag == 'b');
  const std::string tag = std::string("I") + interlaceTag + " tag";
  if (requested >= 0) {
    // Without a 't' this says bottom first even if there is no tag at all, so it means something
    // only together with tagged, which is tested first below.
    const int32_t tagOrder =
        interlaceTag == 't' ? IDSP_FIELD_ORDER_TOP_FIRST : IDSP_FIELD_ORDER_BOTTOM_FIRST;
    // The tag is mentioned only when it was overruled: bottom first requested over a 't' tag gives
    // "--field-order, over the It tag", while over a 'b' tag it gives plain "--field-order".
    return {requested, tagged && tagOrder != requested ? "--field-order, over the " + tag
                                                       : std::string("--field-order")};
  }
  if (tagged) {
    return {interlaceTag == 't' ? IDSP_FIELD_ORDER_TOP_FIRST : IDSP_FIELD_ORDER_BOTTOM_FIRST, tag};
  }
  return {IDSP_FIELD_ORDER_TOP_FIRST, y4mInput ? "no It or Ib tag" : "raw input"};
}

const char* IsaText(int32_t ceiling) {
  for (const idsp::NamedCeiling& entry : idsp::kNamedCeilings) {
    if (static_cast<int32_t>(entry.ceiling) == ceiling) return entry.name;
  }
  // An unlisted ceiling still yields a printable string, so callers need no null check.
  return "?";
}

// Throws at the first argument that is wrong by itself; clashes between options are found only
// once all of them are read. An option with a value that is repeated takes the last one, but a
// second input is an error.
Options ParseOptions(int argc, char** argv) {
  Options options;
  std::set<std::string> given;  // the options on the command line, by their long names
  // Kept apart from options until the loop ends, because --method may come before or after
  // --deinterlace, or without it.
  bool deinterlace = false;
  Deinterlacing method = Deinterlacing::kBlend;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i], value;
    bool inlineValue = false;
    // Splits at the first '=', so "--png=a=b.png" gives "--png" and "a=b.png". Short options are
    // not split: "-f=yv12" stays whole and ends as an unknown option.
    if (arg.compare(0, 2, "--") == 0 && arg.find('=') != std::string::npos) {
      // The value is cut out first, since the next line shortens arg and drops it.
      value = arg.substr(arg.find('=') + 1);
      arg = arg.substr(0, arg.find('='));
      inlineValue = true;
    }
    // Short names are stored as long ones because the later checks look up only those. A lone "-"
    // is standard input, not an option, and stays out.
    if (arg.size() > 1 && arg[0] == '-') given.insert(arg == "-f" ? "--format" : arg == "-o" ? "--output" : arg);
    // Moves the loop's own index past the value, so a branch must call it no more than once. The
    // next argument is taken even when it starts with a dash, which lets "-o -" and "--brightness
    // -10" work.
    auto next = [&]() -> std::string {
      if (inlineValue) return value;
      if (i + 1 >= argc) throw UsageError{arg + " needs a value"};
      return argv[++i];
    };
    // Returns without the combined checks, so --help works with no input or format. Arguments
    // before it have been parsed already and can still throw.
    if (arg == "-h" || arg == "--help") {
      options.help = true;
      return options;
    } else if (arg == "--version") {
      options.version = true;
      return options;
    } else if (arg == "-f" || arg == "--format") {
      const std::string name = next();
      options.format = FindOutputFormat(name);
      if (options.format == nullptr) throw UsageError{"unknown output format \"" + name + "\""};
    } else if (arg == "-o" || arg == "--output") {
      options.output = next();
    } else if (arg == "--y4m") {
      options.y4mOutput = true;
    } else if (arg == "--png") {
      options.pngPattern = next();
      std::string error;
      // Also notes whether the pattern holds a frame number, which CheckCombination weighs against
      // --frames.
      if (!CheckPngPattern(options.pngPattern, &options.pngNumbered, &error)) {
        throw UsageError{error};
      }
    } else if (arg == "--size") {
      std::string error;
      // The width doubles as the sign of raw input: the later checks take rawWidth above 0 to mean
      // that --size was given.
      if (!ParseSize(next(), &options.rawWidth, &options.rawHeight, &error)) {
        throw UsageError{"--size: " + error};
      }
    } else if (arg == "--input-format") {
      const std::string name = next();
      options.rawSource = FindSourceByName(name);
      if (options.rawSource == nullptr) {
        throw UsageError{"--input-format takes " + SourceChoices(", ", " or ") + ", not \"" +
                         name + "\""};
      }
    } else if (arg == "--deinterlace") {
      deinterlace = true;
    } else if (arg == "--method") {
      const std::string name = next();
      if (name != "blend" && name != "adaptive") {
        throw UsageError{"--method takes blend or adaptive, not \"" + name + "\""};
      }
      method = name == "blend" ? Deinterlacing::kBlend : Deinterlacing::kAdaptive;
    } else if (arg == "--rate") {
      const std::string rate = next();
      if (rate != "frame" && rate != "field") {
        throw UsageError{"--rate takes frame or field, not \"" + rate + "\""};
      }
      options.fieldRate = rate == "field";
    } else if (arg == "--field-order") {
      const std::string order = next();
      if (order != "tff" && order != "bff") {
        throw UsageError{"--field-order takes tff or bff, not \"" + order + "\""};
      }
      options.fieldOrder = order == "tff" ? IDSP_FIELD_ORDER_TOP_FIRST : IDSP_FIELD_ORDER_BOTTOM_FIRST;
    } else if (arg == "--flip") {
      options.flip = true;
    } else if (arg == "--fields") {
      options.fields = true;
    } else if (arg == "--brightness") {
      options.brightness = static_cast<int32_t>(ParseInteger(arg, next(), -255, 255));
    } else if (arg == "--interlaced-chroma") {
      const std::string state = next();
      if (state != "on" && state != "off") throw UsageError{"--interlaced-chroma takes on or off"};
      // Stores 1 or 0, both distinct from the -1 that leaves the choice to the input.
      options.interlacedChroma = state == "on";
    } else if (arg == "--colour") {
      const std::string name = next();
      if (!ParseColourMatrix(name, &options.colourMatrix)) {
        throw UsageError{"--colour takes default, bt601, bt709 or bt2020, not \"" + name + "\""};
      }
    } else if (arg == "--range") {
      const std::string name = next();
      if (!ParseColourRange(name, &options.colourRange)) {
        throw UsageError{"--range takes limited or full, not \"" + name + "\""};
      }
    } else if (arg == "--isa") {
      const std::string name = next();
      bool known = false;
      for (const idsp::NamedCeiling& entry : idsp::kNamedCeilings) {
        // A separate flag records the match, because 0 is itself a valid ceiling (IDSP_ISA_AUTO)
        // and so can't stand for "not found".
        if (name == entry.name) options.isa = static_cast<int32_t>(entry.ceiling), known = true;
      }
      if (!known) {
        throw UsageError{"--isa takes " + IsaChoices(", ", " or ") + ", not \"" + name + "\""};
      }
    } else if (arg == "--frames") {
      // The lower bound of 0 keeps a typed -1 from passing for the default that means the option
      // is absent.
      options.maxFrames = ParseInteger(arg, next(), 0, INT64_C(1) << 40);
    } else if (arg == "--threads") {
      const std::string count = next();
      // The upper bound of 64 makes the narrowing to int lossless.
      options.threads = count == "auto" ? 0 : static_cast<int>(ParseInteger(arg, count, 0, kMaxThreads));
      // Both "auto" and 0 end here, so threads is from 1 to 64 afterwards and a reader never meets
      // 0.
      if (options.threads == 0) options.threads = ProcessorCount();
    } else if (arg == "--progress") {
      options.progress = 1;
    } else if (arg == "--quiet") {
      options.quiet = true;
    } else if (arg == "--info") {
      options.info = true;
    } else if (arg == "--demo") {
      // Stands after all the known options, so whatever still starts with a dash is unknown; a
      // lone "-" is too short for this test and goes on to be the input.
      options.demo = true;
    } else if (arg.size() > 1 && arg[0] == '-') {
      throw UsageError{"unknown option " + arg};
    } else if (!options.input.empty()) {
      throw UsageError{"more than one input (" + options.input + ", " + arg + ")"};
    } else {
      options.input = arg;
    }
  }
  // --deinterlace alone takes the initial kBlend, and --method alone switches deinterlacing on.
  // This has to precede CheckCombination, which reads the result.
  if (deinterlace || given.count("--method") != 0) options.deinterlacing = method;
  CheckCombination(given, &options);
  return options;
}

}  // namespace idsp_tool
