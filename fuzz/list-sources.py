#!/usr/bin/env python3
"""Writes app-sources.cmake: the app sources the fuzz targets need, so that the fuzz build
compiles only those with the sanitizers.

It reads the object files of a debug build (build/debug, made with `cmake --build --preset
debug`): starting from the sources of the decoders the targets call (ROOTS), it adds the source
of every symbol one of the chosen objects needs, until nothing is missing. The classes whose
meta-object code moc writes count as their header's source. Run it again when the app grows a
dependency and the fuzz link misses a symbol:

    python3 fuzz/list-sources.py
"""
import collections
import glob
import os
import re
import subprocess
import sys

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.path.join(TOP, 'build', 'debug')
LIBRARIES = {'platform': 'Platform', 'VeltmoorUtils': 'VeltmoorUtils', 'VeltmoorUI': 'VeltmoorUI',
             'VeltmoorDataModel': 'VeltmoorDataModel', 'Veltmoor': 'VeltmoorApp'}
ROOTS = [
    'Veltmoor/Models/Property.cpp', 'Veltmoor/Models/Building.cpp', 'Veltmoor/Network/APIClientListings.cpp',
    'Veltmoor/Search/SearchResults.cpp', 'Veltmoor/Results/MapPropertyItem.cpp',
    'Veltmoor/Search/SearchModelSavedState.cpp', 'Veltmoor/Search/SearchModel.cpp',
    'Veltmoor/Search/AddressTypeahead.cpp', 'Veltmoor/User/User.cpp', 'Veltmoor/App/UniversalLink.cpp',
    'platform/net/LinkRouter.cpp', 'Veltmoor/App/PushNotificationsManager.cpp', 'platform/map/GeoJsonParser.cpp',
    'platform/core/Json.cpp', 'platform/core/KeyedArchiver.cpp', 'platform/core/KeyedUnarchiver.cpp',
    'Veltmoor/People/Conversation.cpp', 'Veltmoor/People/Comment.cpp', 'Veltmoor/People/VeltmoorContact.cpp',
    'Veltmoor/People/SharingViewContact.cpp', 'Veltmoor/People/ShortContact.cpp',
    'Veltmoor/MarketReports/ChartDetailList.cpp', 'Veltmoor/MarketReports/TileModel.cpp',
    'Veltmoor/Network/APIClientReports.cpp',
    'VeltmoorDataModel/ReportType.cpp', 'VeltmoorDataModel/ReportConfiguration.cpp',
    'Veltmoor/MarketReports/ChartBaseModel.cpp',
]


def symbols(obj):
    defined, undefined = [], []
    for line in subprocess.run(['nm', obj], capture_output=True, text=True).stdout.splitlines():
        parts = line.split()
        if len(parts) == 2 and parts[0] == 'U':
            undefined.append(parts[1])
        elif len(parts) == 3 and parts[1] in 'TDBRVWu':
            defined.append((parts[2], parts[1] in 'TDBRu'))
    return defined, undefined


def main():
    sources, moc_objects = {}, set()
    for folder, target in LIBRARIES.items():
        base = os.path.join(BUILD, folder, 'CMakeFiles', target + '.dir') + '/'
        for obj in glob.glob(base + '**/*.o', recursive=True):
            rel = obj[len(base):]
            if 'mocs_compilation' in rel:
                moc_objects.add(obj)
            elif 'autogen' not in rel and not rel.startswith('.rcc'):
                sources[obj] = folder + '/' + rel[:-2]
    if not sources:
        sys.exit('list-sources: no debug build in ' + BUILD)
    definers, needs = collections.defaultdict(list), {}
    for obj in list(sources) + sorted(moc_objects):
        defined, needs[obj] = symbols(obj)
        for name, strong in defined:
            definers[name].append((not strong, obj))
    header_of_class = {}
    for folder, target in LIBRARIES.items():
        for moc in glob.glob(os.path.join(BUILD, folder, target + '_autogen', '*', 'moc_*.cpp')):
            text = open(moc, errors='ignore').read()
            header = os.path.normpath(os.path.join(os.path.dirname(moc), re.search(r'#include "([^"]+)"', text).group(1)))
            for cls in re.findall(r'const QMetaObject (\S+)::staticMetaObject', text):
                header_of_class[cls] = os.path.relpath(header, TOP)
    object_of_source = {source: obj for obj, source in sources.items()}
    queue = [object_of_source[root] for root in ROOTS]
    chosen, moc_symbols = set(), set()
    while queue or moc_symbols:
        while queue:
            obj = queue.pop()
            if obj in chosen:
                continue
            chosen.add(obj)
            for name in needs[obj]:
                if name not in definers:
                    continue  # Qt, ICU or the C++ library
                pick = sorted(definers[name])[0][1]
                if pick in moc_objects:
                    moc_symbols.add(name)
                else:
                    queue.append(pick)
        names = sorted(moc_symbols)
        moc_symbols.clear()
        demangled = subprocess.run(['c++filt'], input='\n'.join(names), capture_output=True, text=True).stdout.split('\n')
        for name in demangled:
            parts = re.sub(r'\(.*$', '', name).split('::')
            for end in range(len(parts) - 1, 0, -1):
                header = header_of_class.get('::'.join(parts[:end]))
                if header:
                    source = header[:-2] + '.cpp'
                    if source in object_of_source:
                        queue.append(object_of_source[source])
                    break
    with open(os.path.join(TOP, 'fuzz', 'app-sources.cmake'), 'w') as out:
        out.write('# The app sources the decoders reach, from the source tree\'s top (made by list-sources.py).\n')
        out.write('set(FUZZ_APP_SOURCES\n')
        for source in sorted(sources[obj] for obj in chosen):
            out.write('  ' + source + '\n')
        out.write(')\n')
    print('list-sources: %d sources' % len(chosen))


if __name__ == '__main__':
    main()
