#!/usr/bin/env bash
# Checks that a Windows DLL or program needs no DLL beyond the system's.
# Usage: check_imports.sh FILE OBJDUMP
set -euo pipefail
file=$1 objdump=${2:-objdump}
imports=$("$objdump" -p "$file" | awk '/DLL Name:/ {print tolower($3)}' | sort -u)
[ -n "$imports" ] || { echo "FAIL: no imports found in $file" >&2; exit 1; }
for dll in $imports; do
  case "$dll" in
    kernel32.dll|msvcrt.dll|user32.dll|advapi32.dll|ntdll.dll) ;;
    *) echo "FAIL: $file needs $dll" >&2; exit 1 ;;
  esac
done
echo "$(basename "$file") imports: $(tr '\n' ' ' <<<"$imports")"
