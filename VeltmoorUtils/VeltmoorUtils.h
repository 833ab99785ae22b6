#pragma once

// The shared utilities library: domain vocabulary, formatters and text helpers that the
// app and VeltmoorUI share.
namespace VeltmoorUtils {
// The library's version, as the app's about line shows it.
const char* frameworkVersion();
}
