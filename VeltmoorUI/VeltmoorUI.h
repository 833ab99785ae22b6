#pragma once

// The shared views and cells of the app.
namespace VeltmoorUI {
// The library's version, as the app's about line shows it.
const char* frameworkVersion();
}
