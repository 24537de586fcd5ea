"""Small summaries of measured series."""


def median(values):
    ordered = sorted(values)
    middle = len(ordered) // 2
    return ordered[middle] if len(ordered) % 2 else (ordered[middle - 1] + ordered[middle]) / 2


def median_and_max(values):
    return median(values), max(values)


def median_and_mean(values):
    return median(values), sum(values) / len(values)


def drift_percent(measured, nominal):
    """How much longer than nominal measured took, in percent (negative: shorter)."""
    return (measured - nominal) / nominal * 100
