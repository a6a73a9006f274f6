#!/usr/bin/env bash
# Checks what the built library exports and, on Windows, which DLLs it needs.
# Usage: check_exports.sh LIBRARY OBJDUMP NM
set -euo pipefail
library=$1 objdump=${2:-objdump} nm=${3:-nm}

fail() { echo "FAIL: $*" >&2; exit 1; }

case "$library" in
  *.dll)
    dump=$("$objdump" -p "$library")
    # Names in the export table: the lines after the name pointer table header.
    exports=$(awk '/\[Ordinal\/Name Pointer\] Table/ {on=1; next} on && /^[[:space:]]*\[/ {print $NF} on && !/^[[:space:]]*\[/ {on=0}' <<<"$dump")
    bash "$(dirname "$0")/check_imports.sh" "$library" "$objdump"
    ;;
  *)
    exports=$("$nm" -D --defined-only "$library" | awk '{print $3}')
    ;;
esac

[ -n "$exports" ] || fail "no exports found in $library"
required=(_ZN5CIdspC1Ev _ZN5CIdspC1ERKS_ _ZN5CIdspaSERKS_ _ZN5CIdspD1Ev _ZN5CIdspD0Ev
          _ZNK5CIdsp10GetClassIDEv _ZN5CIdsp14CreateInstanceEjjPPS_ _ZTV5CIdsp)
for symbol in "${required[@]}"; do
  grep -qx "$symbol" <<<"$exports" || fail "$library does not export $symbol"
done
# The C interface, exactly these names.
c_api=(idsp_create idsp_process idsp_class_id idsp_class_name idsp_destroy idsp_get_cpu_info
       idsp_version idsp_create_with_options idsp_process_image idsp_process_fields)
for symbol in "${c_api[@]}"; do
  grep -qx "$symbol" <<<"$exports" || fail "$library does not export $symbol"
done
# Everything else exported belongs to CIdsp (its members, virtual table and type information).
unexpected=$(grep -v '5CIdsp' <<<"$exports" | grep -vxF -f <(printf '%s\n' "${c_api[@]}") || true)
[ -z "$unexpected" ] || fail "$library exports more than CIdsp and the C interface: $(tr '\n' ' ' <<<"$unexpected")"
echo "exports: $(wc -l <<<"$exports") symbols, all of CIdsp and the C interface"
