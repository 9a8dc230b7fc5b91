"""The one way the game's JSON files are written (tools/format-json checks
and rewrites assets/ with it; tools/gen-art writes its scene with it).

- two spaces of indent, keys in the order they were written;
- a list of numbers (a vector, a colour) always on one line: [0, 1];
- any other list or object on one line when that line fits in WIDTH
  columns, otherwise one member a line;
- texts as they are (no \\u escapes for Chinese), a newline at the end.
"""
import json

WIDTH = 100
INDENT = "  "


class DuplicateKey(ValueError):
    pass


def _pairs(pairs):
    out = {}
    for key, value in pairs:
        if key in out:
            raise DuplicateKey("key %s appears twice in one object" % json.dumps(key, ensure_ascii=False))
        out[key] = value
    return out


def loads(text):
    """Parses JSON, refusing an object that names a key twice (the game's
    reader would keep only one of them)."""
    return json.loads(text, object_pairs_hook=_pairs)


def _scalar(v):
    return json.dumps(v, ensure_ascii=False)


def _numbers(v):
    return isinstance(v, list) and all(isinstance(x, (int, float)) and not isinstance(x, bool) for x in v)


def _flat(v):
    """The one-line form."""
    if isinstance(v, dict):
        if not v:
            return "{}"
        return "{" + ", ".join(_scalar(k) + ": " + _flat(x) for k, x in v.items()) + "}"
    if isinstance(v, list):
        return "[" + ", ".join(_flat(x) for x in v) + "]"
    return _scalar(v)


def _write(v, depth, lead, tail, out):
    """Appends the lines of `v`; `lead` comes before it on its first line
    (the key), `tail` after it on its last (a comma)."""
    pad = INDENT * depth
    flat = _flat(v)
    fits = len(pad) + len(lead) + len(flat) + len(tail) <= WIDTH
    if not isinstance(v, (dict, list)) or not v or fits or _numbers(v):
        out.append(pad + lead + flat + tail)
        return
    if isinstance(v, dict):
        out.append(pad + lead + "{")
        items = list(v.items())
        for i, (k, x) in enumerate(items):
            _write(x, depth + 1, _scalar(k) + ": ", "," if i + 1 < len(items) else "", out)
        out.append(pad + "}" + tail)
    else:
        out.append(pad + lead + "[")
        for i, x in enumerate(v):
            _write(x, depth + 1, "", "," if i + 1 < len(v) else "", out)
        out.append(pad + "]" + tail)


def dumps(v):
    """The file's text for the value `v`."""
    lines = []
    _write(v, 0, "", "", lines)
    return "\n".join(lines) + "\n"


def format_text(text):
    """The formatted text of a JSON file's text; raises ValueError when it
    is no JSON or names a key twice."""
    data = loads(text)
    formatted = dumps(data)
    # Only the layout may change, never a value or the order of keys.
    if list(_walk(loads(formatted))) != list(_walk(data)):
        raise ValueError("formatting would change the data")
    return formatted


def _walk(v):
    """Every key and value in order, with types (1 and 1.0 differ)."""
    if isinstance(v, dict):
        yield "{"
        for k, x in v.items():
            yield ("key", k)
            yield from _walk(x)
        yield "}"
    elif isinstance(v, list):
        yield "["
        for x in v:
            yield from _walk(x)
        yield "]"
    else:
        yield (type(v).__name__, v)
