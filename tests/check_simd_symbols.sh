#!/usr/bin/env bash
# Checks that the objects compiled with instruction-set flags define nothing
# that baseline code could bind to by accident. A weak definition (an inline
# function or a template instance that every object using it emits, the linker
# keeping one copy) in such an object can be the copy the library ends up with,
# and then scalar code on an older processor runs instructions it lacks. So an
# object of set S may define no weak function at all, and only globals named for
# S: the entry points the factory's choice leads to (BrightenPlaneAvx2,
# kRgb32Sse2, CRgb32ConverterMmx::PackPixels) or anything in a namespace S.
# Virtual tables and type information are left alone: the compiler emits them,
# weak, wherever a class is used, the same bytes in every object and no
# instructions; the functions they point to are checked like any other.
#
# The set of an object is the last part of its source's name, rgb_run_mmx.cpp.o
# is MMX. On ELF, nm marks weak definitions W, V or u; on COFF it shows them as
# ordinary ones, so they are found by the COMDAT sections objdump lists.
# Usage: check_simd_symbols.sh NM OBJDUMP OBJECT_LIST (one object file a line)
set -euo pipefail
nm=$1 objdump=$2 list=$3

mapfile -t objects < <(grep -v '^$' "$list")
[ ${#objects[@]} -gt 0 ] || { echo "FAIL: no objects listed in $list" >&2; exit 1; }

# A demangled name without the parameter list of a function and what follows it
# (const, a clone note): what the function is called, not what it takes.
strip_parameters() {
  awk '{
    name = $0
    sub(/( \[clone [^]]*\])+$/, "", name)
    sub(/( const| volatile| &&| &)+$/, "", name)
    if (substr(name, length(name)) == ")") {
      depth = 0
      for (i = length(name); i > 0; i--) {
        c = substr(name, i, 1)
        if (c == ")") depth++
        if (c == "(" && --depth == 0) { name = substr(name, 1, i - 1); break }
      }
    }
    print name
  }'
}

failures=() globals=0
fail() { failures+=("FAIL: $1: $2"); }

for object in "${objects[@]}"; do
  [ -f "$object" ] || { fail "$object" "no such object"; continue; }
  source_name=$(basename "$object")
  source_name=${source_name%.*}
  source_name=${source_name%.*}
  set=${source_name##*_}
  named_for_set="${set^}([^0-9a-z]|\$)|(^|[^A-Za-z0-9_])${set}::"
  short=${object#*/CMakeFiles/idsp_objects.dir/}
  short=${short#./}

  comdat=$("$objdump" -h "$object" | sed -n 's/.*(COMDAT \([^ ]*\) [0-9]*).*/\1/p' | sort -u)
  mangled=$("$nm" -p --defined-only "$object")
  demangled=$("$nm" -p -C --defined-only "$object")
  [ "$(wc -l <<<"$mangled")" -eq "$(wc -l <<<"$demangled")" ] ||
    { fail "$short" "nm listed its symbols differently with and without demangling"; continue; }

  while IFS=$'\t' read -r type symbol name; do
    case "$name" in
      "vtable for "* | "VTT for "* | "construction vtable for "* | "typeinfo for "* | \
        "typeinfo name for "* | DW.ref.__gxx_personality_v0) continue ;;
    esac
    weak=0
    case "$type" in
      [WwVvu]) weak=1 ;;
      [TDRBGSCI]) grep -qxF -- "$symbol" <<<"$comdat" && weak=1 ;;
      *) continue ;;
    esac
    if [ $weak -eq 1 ]; then
      fail "$short" "weak definition (one copy of shared code): $name"
      continue
    fi
    globals=$((globals + 1))
    strip_parameters <<<"$name" | grep -qE -- "$named_for_set" ||
      fail "$short" "global not named for ${set}: $name"
  done < <(paste <(awk '{print $2 "\t" $3}' <<<"$mangled") <(cut -d' ' -f3- <<<"$demangled"))
done

if [ ${#failures[@]} -gt 0 ]; then
  # A constructor or destructor appears once for each of its variants: name it once.
  printf '%s\n' "${failures[@]}" | sort -u >&2
  exit 1
fi
echo "instruction-set objects: ${#objects[@]}, no weak definitions," \
  "all $globals global symbols named for their set"
