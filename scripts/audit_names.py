#!/usr/bin/env python3
"""Checks the table and column names that markdown documents give against db/schema.

Usage: audit_names.py DOC.md... [--schema DIR] [--known FILE] [--code DIR] [--all]

What is read from the documents:
- SQL texts in double quotes: qualified names through the text's aliases, and bare prefixed
  names against the text's tables;
- `TABLE.col`;
- `TABLE` (`col`, `col`, ...), `TABLE` (what it is): `col`, ..., "- `TABLE`: `col`, ...";
- `col` of `TABLE`, `TABLE`'s `col`, and `col` = ... in a sentence that names `TABLE` and says
  what it gets, sets or is written with;
- table rows "| `TABLE` ... | `col`, `col` |";
- column tables ("| column | type | ...") under a line that names their table ("Table `X`",
  "row `X`", or a line ending in ":" whose first backticked name is a table).

A column is missing when neither its table nor another table named in the same sentence or
statement has it; names compare without case, as the server's default collation does. Each
missing column is printed with the schema's nearest columns and where the documents name it;
then the tables the documents' statements name that the schema lacks. Findings listed in the
known file (default scripts/audit_names_known.txt: "TABLE.column", a tab, why it is no column of
the schema) are left out unless --all is given. With --code DIR, the qualified names of the
program's own statements (C++ string literals under DIR) are checked too.

The exit status is 1 when anything was printed, so the check can run again after each change.
"""
import difflib
import glob
import os
import re
import sys
from collections import defaultdict


def option(name, default=None):
    if name in sys.argv:
        i = sys.argv.index(name)
        value = sys.argv[i + 1]
        del sys.argv[i:i + 2]
        return value
    return default


here = os.path.dirname(os.path.abspath(__file__))
schema_dir = option('--schema', 'db/schema')
known_file = option('--known', os.path.join(here, 'audit_names_known.txt'))
code_dir = option('--code')
show_all = '--all' in sys.argv
docs = [a for a in sys.argv[1:] if not a.startswith('--')]

# ---- the schema -------------------------------------------------------------------------------
tables = {}  # lower table -> {lower column: column}
names = {}   # lower table -> table as written
for path in sorted(glob.glob(os.path.join(schema_dir, '*.sql'))):
    text = open(path, encoding='utf-8').read()
    for m in re.finditer(r'CREATE TABLE\s+(\w+)\s*\((.*?)\n\);', text, re.S):
        cols = {}
        for line in m.group(2).split('\n'):
            c = re.match(r'\s*(\w+)\s+[A-Za-z]', line)
            if c and c.group(1).upper() not in ('CONSTRAINT', 'PRIMARY', 'UNIQUE', 'FOREIGN', 'CHECK'):
                cols[c.group(1).lower()] = c.group(1)
        tables[m.group(1).lower()] = cols
        names[m.group(1).lower()] = m.group(1)
    for m in re.finditer(r'ALTER TABLE\s+(\w+)\s+ADD\s+(\w+)', text, re.I):
        tables.setdefault(m.group(1).lower(), {})[m.group(2).lower()] = m.group(2)
        names.setdefault(m.group(1).lower(), m.group(1))

known = set()
if known_file and os.path.exists(known_file):
    for line in open(known_file, encoding='utf-8'):
        if line.strip() and not line.startswith('#'):
            known.add(line.split('\t')[0].strip().lower())

COLUMN = re.compile(r'(?i)(cd|ds|fl|dt|nr|vl|hr|qt|id|sg|nm|tx|dd)[A-Z0-9_]|(?-i:[A-Z0-9_]+$)')
PREFIXED = re.compile(r'(?i)(cd|ds|fl|dt|nr|vl|hr|qt|id|sg|nm)[A-Z0-9_]')
SQLKW = set('select from where and or not in on as join left right inner outer by order group having '
            'insert into values update set delete top distinct case when then else end is null like '
            'exists union all between with nolock cross apply'.split())

missing = defaultdict(set)  # (table, column) -> places


def is_table(name):
    return name.lower() in tables


def note(tbl, col, place, alts=()):
    """A column the documents give a table; alts: the other tables of the same sentence or
    statement, which a join may have brought the column from."""
    if not is_table(tbl) or col == '*':
        return
    if any(col.lower() in tables[x.lower()] for x in (tbl, *alts) if is_table(x)):
        return
    missing[(names[tbl.lower()], col)].add(place)


def column_like(c):
    return bool(re.fullmatch(r'\w+', c)) and bool(PREFIXED.match(c)) and not is_table(c)


def balanced(text, i):
    """The index after the parenthesis that closes the one at text[i]."""
    depth = 0
    for j in range(i, len(text)):
        if text[j] == '(':
            depth += 1
        elif text[j] == ')':
            depth -= 1
            if depth == 0:
                return j + 1
    return len(text)


def top_ticks(text, values=True):
    """The backticked names of text outside nested parentheses, each with the four characters
    after it; without values, leaving out a name given as another's value ("`a` = `b`",
    "`a` `b`")."""
    out, depth, i = [], 0, 0
    while i < len(text):
        ch = text[i]
        if ch == '(':
            depth += 1
        elif ch == ')':
            depth -= 1
        elif ch == '`':
            k = text.find('`', i + 1)
            if k < 0:
                break
            value = re.search(r'(?:=|`)\s*$', text[max(0, i - 4):i])
            if depth <= 0 and (values or not value):
                out.append((text[i + 1:k], text[k + 1:k + 5]))
            i = k
        i += 1
    return out


def tables_named(text):
    """The schema's tables a text names, backticked alone or as the table of `TABLE.col`."""
    found = [x for x in re.findall(r'`(\w+)`', text) if is_table(x)]
    found += [x for x in re.findall(r'`(\w+)\.\w+`', text) if is_table(x)]
    return found


def sentence_end(text):
    m = re.search(r'\.(?:\s|$)|;\s', text)
    return m.start() if m else len(text)


# ---- SQL texts --------------------------------------------------------------------------------
def sql_aliases(sql):
    """lower alias or table -> table, for the schema's tables a statement reads or writes."""
    al = {}
    for m in re.finditer(r'(?i)\b(?:from|join|update|into)\s+(?:dbo\.)?(\w+)|,\s*(?:dbo\.)?(\w+)', sql):
        t = m.group(1) or m.group(2)
        if not is_table(t):
            continue
        al[t.lower()] = t
        after = re.match(r'(?i)\s+(?:as\s+)?(\w+)', sql[m.end():])
        if after and after.group(1).lower() not in SQLKW:
            al[after.group(1).lower()] = t
    # a derived table's alias names no table of the schema: "(SELECT ...) PJ ON ..."
    for m in re.finditer(r'(?i)\)\s*(?:as\s+)?(\w+)\s+(?:on|where|inner|left|right|join)\b', sql):
        if m.group(1).lower() not in SQLKW:
            al.pop(m.group(1).lower(), None)
    return al


def check_sql(sql, context, place):
    """Qualified names through the statement's aliases (context: the text the aliases are read
    from), and bare prefixed names against every table it names."""
    al = sql_aliases(context)
    ts = sorted(set(al.values()), key=str.lower)
    for m in re.finditer(r'\b(\w+)\.(\w+)\b', sql):
        t = al.get(m.group(1).lower())
        if t:
            note(t, m.group(2), place, ts)
    if not ts:
        return
    # a name the statement gives a computed column ("... END dsTipoCMD", "x AS dsNome") is its own
    own = {a.lower() for a in re.findall(r'(?i)(?:\bas\s+|\bend\s+|\)\s*)(\w+)', sql)}
    for m in re.finditer(r'(?<![\w.@:])([A-Za-z]\w*)\b(?!\s*\()', sql):
        c = m.group(1)
        if (PREFIXED.match(c) and not is_table(c) and c.lower() not in al and c.lower() not in own
                and not any(c.lower() in tables[t.lower()] for t in ts)):
            missing[('/'.join(ts), c)].add(place)


# ---- prose ------------------------------------------------------------------------------------
def inline_lists(line, place):
    """The columns a line of prose gives the tables it names."""
    # a joined table may lend a column to the list of another table of the same line
    alts = tables_named(line) if re.search(r'(?i)\bjoin', line) else []
    # `col` of `TABLE`, `col` of the `TABLE` row
    for m in re.finditer(r'`(\w+)` of (?:the |every |each |its |a |an )?`(\w+)`', line):
        if is_table(m.group(2)) and column_like(m.group(1)):
            note(m.group(2), m.group(1), place, alts)
    for m in re.finditer(r'(?<![\w.])`(\w+)`', line):
        t = m.group(1)
        if not is_table(t):
            continue
        rest = line[m.end():]
        # what follows belongs to this table up to the next table the line names
        stop = len(rest)
        for n in re.finditer(r'`(\w+)`', rest):
            if is_table(n.group(1)):
                stop = n.start()
                break
        # nor past the parenthesis that encloses the mention
        depth = 0
        for k, ch in enumerate(rest[:stop]):
            depth += (ch == '(') - (ch == ')')
            if depth < 0:
                stop = k
                break
        own = rest[:stop]
        lead = len(own) - len(own.lstrip())
        if own[lead:lead + 1] == '(':
            end = balanced(own, lead)
            for c, _ in top_ticks(own[lead + 1:end - 1], values=False):
                if column_like(c):
                    note(t, c, place, alts)
            after = own[end:]
            if after.lstrip().startswith(':'):
                for c, _ in top_ticks(after[:sentence_end(after)], values=False):
                    if column_like(c):
                        note(t, c, place, alts)
        elif not line.startswith('|'):
            # "`TABLE`: `col`, ..." or "`TABLE` whose `key` is "X": `col` (text 18), ..."
            colon = re.match(r'([^.;:()]{0,100}?):(?!=)', own)
            gap = colon.group(1) if colon else ''
            if colon and ('`' not in gap or re.fullmatch(r'\s*whose `\w+` is "[^"]*"\s*', gap)) \
                    and not re.search(r'(?i)join', gap):
                after = own[colon.end():]
                for c, _ in top_ticks(after[:sentence_end(after)], values=False):
                    if column_like(c):
                        note(t, c, place, alts)
        # `TABLE`'s `col`
        mine = re.match(r"'s `(\w+)`", own)
        if mine and column_like(mine.group(1)):
            note(t, mine.group(1), place, alts)
        # assignments in the same sentence: `col` = ..., `col` := ...
        sentence = own[:sentence_end(own)]
        if re.search(r'\b(gets|get|set|sets|becomes|with)\b', sentence):
            for c, after in top_ticks(sentence):
                if column_like(c) and re.match(r'\s*:?=', after):
                    note(t, c, place, alts)


HEADS_OF_COLUMNS = {'type', 'value', 'meaning', 'content', 'contents', 'control', 'written',
                    'kind'}

unknown_tables = defaultdict(set)
for path in docs:
    part = '?'
    lines = open(path, encoding='utf-8').read().split('\n')
    current_table = None   # the table a column table lists
    pending_head = False   # the table was taken from a line ending in ":"; its header decides
    for n, line in enumerate(lines, 1):
        h = re.match(r'# Part (\S+):', line)
        if h:
            part, current_table = h.group(1), None
        place = f'{os.path.basename(path)}:{n} Part {part}'
        for q in re.findall(r'"([^"]*)"', line):
            if re.search(r'(?i)\b(select|update|insert|delete)\b', q) or re.search(
                    r'(?i)\bfrom\s+\w', q):
                check_sql(q, line, place)
            if re.search(r'(?i)\b(select|update|insert|delete)\b', q):
                for m in re.finditer(r'(?i)\b(?:from|join|update|into)\s+(?:dbo\.)?([A-Za-z_]\w*)', q):
                    if not is_table(m.group(1)) and m.group(1).lower() not in SQLKW:
                        unknown_tables[m.group(1)].add(place)
        for m in re.finditer(r'`(\w+)\.(\w+)`', line):
            note(m.group(1), m.group(2), place)
        inline_lists(line, place)
        if not line.startswith('|'):
            t = re.search(r'(?:[Tt]able|[Rr]ow)\s+`(\w+)`', line)
            if t and is_table(t.group(1)):
                current_table, pending_head = t.group(1), False
            # a paragraph that opens with a table: "- `TABLE` row of ...: `col`, ..."
            o = re.match(r'(?:Table |[-*] )?`(\w+)`[^`]{0,80}?(?:\(key|:)', line)
            if o and is_table(o.group(1)):
                rest = line[o.end():]
                nxt = [k.start() for k in re.finditer(r'`(\w+)`', rest) if is_table(k.group(1))]
                alts = tables_named(line) if re.search(r'(?i)\bjoin', line) else []
                for c, _ in top_ticks(rest[:nxt[0]] if nxt else rest, values=False):
                    if column_like(c):
                        note(o.group(1), c, place, alts)
            ticks = re.findall(r'`(\w+)`', line)
            if line.rstrip().endswith(':') and ticks and is_table(ticks[0]):
                current_table, pending_head = ticks[0], True
            elif current_table and n > 1 and lines[n - 2].startswith('|'):
                current_table = None
            continue
        cells = [c.strip() for c in line.strip().strip('|').split('|')]
        if pending_head:
            # the header row: a column table says what each column is or holds
            pending_head = False
            if len(cells) < 2 or cells[1].lower() not in HEADS_OF_COLUMNS:
                current_table = None
            continue
        first = re.match(r'`(\w+)`', cells[0]) if cells else None
        if first and is_table(first.group(1)) and len(cells) > 1:
            heads = tables_named(cells[0])
            for c, _ in top_ticks(cells[1]):
                if COLUMN.match(c) and re.fullmatch(r'\w+', c):
                    note(first.group(1), c, place, heads + tables_named(line))
        elif current_table and cells:
            for c, _ in top_ticks(cells[0]):
                if COLUMN.match(c) and re.fullmatch(r'\w+', c):
                    note(current_table, c, place)

# ---- report -----------------------------------------------------------------------------------
out = []
for (t, c), places in sorted(missing.items(), key=lambda x: (x[0][0].lower(), x[0][1].lower())):
    if not show_all and f'{t}.{c}'.lower() in known:
        continue
    pool = [k for x in t.split('/') for k in tables[x.lower()]]
    near = difflib.get_close_matches(c.lower(), pool, n=2, cutoff=0.6)
    allc = {k: v for x in t.split('/') for k, v in tables[x.lower()].items()}
    out.append(f'{t}.{c}\t~ {",".join(allc[x] for x in near) or "-"}\t'
               f'{"; ".join(sorted(places)[:3])}')
for t, places in sorted(unknown_tables.items(), key=lambda x: x[0].lower()):
    if not show_all and f'table {t}'.lower() in known:
        continue
    out.append(f'TABLE {t}\t{"; ".join(sorted(places)[:3])}')

# --code DIR: the program's own statements (adjacent string literals joined), qualified names
# checked through their aliases.
if code_dir:
    for path in sorted(glob.glob(os.path.join(code_dir, '**', '*.cpp'), recursive=True)):
        rel = os.path.relpath(path, code_dir)
        if rel.startswith(('build', 'tests', 'bench')):
            continue
        text = open(path, encoding='utf-8', errors='replace').read()
        for m in re.finditer(r'(?:"(?:[^"\\\n]|\\.)*"\s*)+', text):
            sql = ''.join(re.findall(r'"((?:[^"\\\n]|\\.)*)"', m.group(0)))
            if not re.search(r'(?i)\b(select|update|insert|delete)\b.*\b(from|into|set)\b', sql):
                continue
            al = sql_aliases(sql)
            line = text.count('\n', 0, m.start()) + 1
            for q in re.finditer(r'\b(\w+)\.(\w+)\b', sql):
                t = al.get(q.group(1).lower())
                if t and q.group(2).lower() not in tables[t.lower()] and q.group(2) != '*':
                    out.append(f'CODE {t}.{q.group(2)}\t{rel}:{line}')

if out:
    print('\n'.join(out))
sys.exit(1 if out else 0)
