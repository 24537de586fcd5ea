"""The bench's own catalogue, written as 609-byte records in CP866.

Record layout: at 0 the letters (a length byte, at most 2, and 2 bytes); at 3
the title (at most 80, and 80 bytes); at 84 seven value codes (at most 3, and
3 bytes each); at 112 seven descriptions (at most 70, and 70 bytes each)."""

import os

RECORD_SIZE = 609
FILLED_SLOTS = 71  # every category the interview asks, and the 22 professions 50-71
PROFESSIONS = 22
CODES = ["+++", "++", "+", "-", "--", "---", ";"]  # six values; ";" ends the list


def field(text, capacity):
    data = text.encode("cp866")[:capacity]
    return bytes([len(data)]) + data.ljust(capacity, b"\0")


def record(letters, title, codes, texts):
    data = field(letters, 2) + field(title, 80)
    data += b"".join(field(code, 3) for code in codes)
    data += b"".join(field(text, 70) for text in texts)
    assert len(data) == RECORD_SIZE
    return data


def category_title(slot):
    return f"Категория {slot}: как вы относитесь к этой стороне жизни"


def slot_record(slot):
    letters = chr(ord("A") + slot % 26) + "x"
    texts = [f"Значение {i + 1}: так и есть, хотя и не каждый день недели" for i in range(7)]
    return record(letters, category_title(slot), CODES, texts)


def write_catalogue(folder):
    """Writes geek_in.dat into folder; returns its path."""
    path = os.path.join(folder, "geek_in.dat")
    with open(path, "wb") as out:
        for slot in range(1, FILLED_SLOTS + 1):
            out.write(slot_record(slot))
    return path
