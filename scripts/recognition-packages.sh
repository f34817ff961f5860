#!/usr/bin/env bash
# Prints the Debian packages of the text-recognition models for the user's
# locale (LANGUAGE, then LC_ALL, LC_MESSAGES or LANG), one a line, from the
# program's own table (Stashwell/platform/linux/recognition-languages.txt).
# English is always installed with the application and is not printed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
table="$root/Stashwell/platform/linux/recognition-languages.txt"
locale="${LC_ALL:-${LC_MESSAGES:-${LANG:-}}}"
locales=()
# As glibc does, LANGUAGE counts only outside the C locale.
case "$locale" in
  "" | C | POSIX) ;;
  *) IFS=: read -r -a locales <<<"${LANGUAGE:-}" ;;
esac
locales+=("$locale")
model_for() {  # language[_territory][.codeset][@modifier] -> model
  local name="$1" modifier="" key model
  case "$name" in *@*) modifier="@${name#*@}"; name="${name%%@*}" ;; esac
  name="${name%%.*}"
  for key in "$name$modifier" "${name%%_*}$modifier" "$name" "${name%%_*}"; do
    model=$(awk -v key="$key" '$1 == key { print $2; exit }' "$table")
    if [ -n "$model" ]; then echo "$model"; return; fi
  done
}
printed=" eng "
for locale in "${locales[@]}"; do
  [ -n "$locale" ] || continue
  model=$(model_for "$locale")
  [ -n "$model" ] || continue
  case "$printed" in *" $model "*) continue ;; esac
  printed+="$model "
  echo "tesseract-ocr-${model//_/-}"
done
