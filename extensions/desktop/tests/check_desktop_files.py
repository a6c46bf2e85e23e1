#!/usr/bin/env python3
"""Installs the desktop files with `cmake --install` into a temporary prefix
and asks the desktop's own tools what they make of our documents, the way a
file manager asks: update-mime-database builds the MIME database of the
prefix, then `xdg-mime query filetype` and GIO (what GNOME's file manager and
thumbnail factory use) name the type of each file, with XDG_DATA_DIRS
pointing at the prefix. The thumbnailer file must name that same type, and
its command, filled in as the thumbnail factory fills it, must run the
installed program; the application entry must name it too, so that the
desktop offers tarsin for our documents.

Usage: check_desktop_files.py <cmake> <build dir> <sample document>
"""
import configparser
import os
import shutil
import subprocess
import sys
import tempfile
import zipfile

from PIL import Image

TYPE = 'application/x-tarsin-document'


def run(command, env=None):
    done = subprocess.run(command, env=env, capture_output=True, text=True, timeout=60)
    if done.returncode != 0:
        raise SystemExit(f'{" ".join(command)} failed ({done.returncode}): {done.stderr.strip()}')
    return done.stdout


def install(cmake, build, prefix):
    run([cmake, '--install', build, '--prefix', prefix, '--component', 'desktop'])
    for path in ('share/mime/packages/tarsin-mime.xml', 'share/thumbnailers/tarsin.thumbnailer',
                 'share/applications/tarsin.desktop', 'bin/tarsin-thumbnail', 'bin/tarsin-preview', 'bin/tarsin'):
        if not os.path.isfile(os.path.join(prefix, path)):
            raise SystemExit(f'cmake --install did not install {path}')


def zip_with(path, names):
    with zipfile.ZipFile(path, 'w', zipfile.ZIP_DEFLATED) as archive:
        for name in names:
            archive.writestr(name, '' if name.endswith('/') else 'x')


def files_to_type(folder, sample):
    """Each file a file manager may meet, and the type it must be given."""
    cases = {}

    def add(name, expected):
        cases[os.path.join(folder, name)] = expected

    shutil.copy(sample, os.path.join(folder, 'Sample.tarsin'))
    add('Sample.tarsin', TYPE)
    shutil.copy(sample, os.path.join(folder, 'UPPER.TARSIN'))
    add('UPPER.TARSIN', TYPE)
    # Without the extension the content decides: the sample starts with its
    # pictures' folder; a package of main.xml alone gets ".vindar" first.
    shutil.copy(sample, os.path.join(folder, 'sample-without-extension'))
    add('sample-without-extension', TYPE)
    zip_with(os.path.join(folder, 'text-only-without-extension'), ['.vindar', 'main.xml'])
    add('text-only-without-extension', TYPE)
    # A package kept as a folder is a folder to the desktop, whatever its
    # name: the database has no way to type it.
    os.makedirs(os.path.join(folder, 'Folder.tarsin'))
    with open(os.path.join(folder, 'Folder.tarsin', 'main.xml'), 'w', encoding='utf-8') as main:
        main.write('<archive/>')
    add('Folder.tarsin', 'inode/directory')
    # Other zip archives stay zip archives.
    zip_with(os.path.join(folder, 'archive.zip'), ['readme.txt'])
    add('archive.zip', 'application/zip')
    zip_with(os.path.join(folder, 'archive-without-extension'), ['readme.txt', 'main.xml'])
    add('archive-without-extension', 'application/zip')
    return cases


def desktop_environment(prefix, home):
    # No desktop session: xdg-mime takes its generic path (the shared MIME
    # database through `mimetype`), as under any file manager that reads it.
    return {'PATH': os.environ.get('PATH', '/usr/bin:/bin'), 'HOME': home,
            'XDG_DATA_HOME': os.path.join(home, 'data'),
            'XDG_DATA_DIRS': os.path.join(prefix, 'share') + ':/usr/share'}


def named_types(path, env):
    xdg = run(['xdg-mime', 'query', 'filetype', path], env).strip()
    gio = ''
    for line in run(['gio', 'info', '-a', 'standard::content-type', path], env).splitlines():
        if 'standard::content-type:' in line:
            gio = line.split(':', 3)[-1].strip()
    return {'xdg-mime': xdg, 'gio': gio}


def check_thumbnailer(prefix):
    entry = configparser.ConfigParser(interpolation=None)
    entry.optionxform = str
    entry.read(os.path.join(prefix, 'share/thumbnailers/tarsin.thumbnailer'), encoding='utf-8')
    section = entry['Thumbnailer Entry']
    problems = []
    if section.get('TryExec') != 'tarsin-thumbnail':
        problems.append(f'TryExec is {section.get("TryExec")!r}')
    if section.get('Exec', '').split() != ['tarsin-thumbnail', '-s', '%s', '%i', '%o']:
        problems.append(f'Exec is {section.get("Exec")!r}')
    if TYPE not in section.get('MimeType', '').split(';'):
        problems.append(f'MimeType {section.get("MimeType")!r} does not name {TYPE}')
    return problems


def check_installed_thumbnailer_run(prefix, env, sample, folder):
    """The Exec line filled in as the thumbnail factory does, run with the
    installed program found on PATH: a PNG whose longer side is the size,
    shaped like the sample's A4 pages, with the page's text drawn on white."""
    program = shutil.which('tarsin-thumbnail', path=os.path.join(prefix, 'bin'))
    if not program:
        return ['TryExec tarsin-thumbnail is not found in the installed bin folder']
    output = os.path.join(folder, 'thumbnail.png')
    run_env = dict(env, PATH=os.path.join(prefix, 'bin') + os.pathsep + env.get('PATH', ''),
                   LSAN_OPTIONS='print_suppressions=0')
    done = subprocess.run(['tarsin-thumbnail', '-s', '256', sample, output], env=run_env,
                          capture_output=True, text=True, timeout=30)
    if done.returncode != 0:
        return [f'the thumbnail run failed ({done.returncode}): {done.stderr.strip()!r}']
    with Image.open(output) as picture:
        if picture.format != 'PNG':
            return [f'the thumbnail is {picture.format}, not a PNG']
        width, height = picture.size
        pixels = list(picture.convert('L').getdata())
    problems = []
    a4_width = round(256 * 595 / 842)
    if height != 256 or abs(width - a4_width) > 1:
        problems.append(f'the thumbnail is {width} x {height}, not the A4 page within 256 ({a4_width} x 256)')
    white = sum(1 for value in pixels if value >= 250)
    ink = sum(1 for value in pixels if value < 200)
    if white < len(pixels) // 2 or ink < 100:
        problems.append(f'the thumbnail looks blank or dark ({white} white and {ink} inked pixels of {len(pixels)})')
    return problems


def check_application_entry(prefix, env):
    """The application entry opens files of our type with the installed
    program: the desktop (GIO, as a file manager asks it) lists it among the
    applications for the type, and its command runs tarsin on the files."""
    entry = configparser.ConfigParser(interpolation=None)
    entry.optionxform = str
    entry.read(os.path.join(prefix, 'share/applications/tarsin.desktop'), encoding='utf-8')
    section = entry['Desktop Entry']
    problems = []
    if section.get('Type') != 'Application' or section.get('TryExec') != 'tarsin':
        problems.append(f'the entry is {section.get("Type")!r} trying {section.get("TryExec")!r}')
    if section.get('Exec', '').split() != ['tarsin', '%F']:
        problems.append(f'Exec is {section.get("Exec")!r}')
    if TYPE not in section.get('MimeType', '').split(';'):
        problems.append(f'MimeType {section.get("MimeType")!r} does not name {TYPE}')
    # Chosen as the type's application, as a file manager's "Open With" does:
    # GIO takes an entry it can load (its TryExec program on PATH) and then
    # lists it among the type's applications.
    gio_env = dict(env, PATH=os.path.join(prefix, 'bin') + os.pathsep + env.get('PATH', ''),
                   XDG_CONFIG_HOME=os.path.join(env['HOME'], 'config'))
    chosen = subprocess.run(['gio', 'mime', TYPE, 'tarsin.desktop'], env=gio_env, capture_output=True, text=True,
                            timeout=60)
    if chosen.returncode != 0:
        problems.append(f'gio does not take tarsin.desktop for {TYPE}: {chosen.stderr.strip()!r}')
    listed = run(['gio', 'mime', TYPE], gio_env)
    if 'Registered applications:\n\ttarsin.desktop' not in listed:
        problems.append(f'gio does not list tarsin.desktop for {TYPE}: {listed.strip()!r}')
    return problems


# The arguments GNOME's thumbnail factory runs a thumbnailer with: /usr and
# the loader's cache, but not /etc/fonts, and nothing else of the system.
FACTORY_SANDBOX = [
    'bwrap',
    '--ro-bind', '/usr', '/usr',
    '--ro-bind-try', '/etc/ld.so.cache', '/etc/ld.so.cache',
    '--ro-bind-try', '/etc/alternatives', '/etc/alternatives',
    '--ro-bind-try', '/var/cache/fontconfig', '/var/cache/fontconfig',
    '--symlink', 'usr/lib', '/lib',
    '--symlink', 'usr/lib64', '/lib64',
    '--symlink', 'usr/bin', '/bin',
    '--symlink', 'usr/sbin', '/sbin',
    '--proc', '/proc',
    '--dev', '/dev',
    '--chdir', '/',
    '--setenv', 'GIO_USE_VFS', 'local',
    '--unshare-all',
    '--die-with-parent',
]


def check_sandboxed_thumbnailer_run(prefix, env, sample, folder):
    """The installed program run as the thumbnail factory runs it, in its
    sandbox (the prefix stands where /usr/bin would): the same picture, pixel
    for pixel, as the one made outside, so the same fonts were found."""
    program = os.path.join(prefix, 'bin', 'tarsin-thumbnail')
    outside = os.path.join(folder, 'outside.png')
    inside_folder = os.path.join(folder, 'sandbox-out')
    os.makedirs(inside_folder)
    run_env = dict(env, LSAN_OPTIONS='print_suppressions=0')
    done = subprocess.run([program, '-s', '256', sample, outside], env=run_env,
                          capture_output=True, text=True, timeout=60)
    if done.returncode != 0:
        return [f'the thumbnail run failed ({done.returncode}): {done.stderr.strip()!r}']
    if not shutil.which('bwrap'):
        return ['bwrap (bubblewrap) is not installed, so the sandbox cannot be tried']
    given = '/tmp/gnome-desktop-file-to-thumbnail.tarsin'
    written = '/tmp/gnome-desktop-thumbnailer'
    command = FACTORY_SANDBOX + ['--ro-bind', prefix, prefix, '--bind', inside_folder, written,
                                 '--ro-bind', sample, given,
                                 program, '-s', '256', given, written + '/thumbnail.png']
    done = subprocess.run(command, env=run_env, capture_output=True, text=True, timeout=120)
    if done.returncode != 0 or done.stderr.strip():
        return [f'the sandboxed thumbnail run failed ({done.returncode}): {done.stderr.strip()!r}']
    with Image.open(outside) as a, Image.open(os.path.join(inside_folder, 'thumbnail.png')) as b:
        if a.size != b.size or list(a.convert('RGB').getdata()) != list(b.convert('RGB').getdata()):
            return ['the thumbnail made in the factory\'s sandbox differs from the one made outside it']
    return []


# A letter in the faces a document from another program names, which the
# system's rules give metric twins of (Times New Roman, Arial, Courier New).
NAMED_FACES_RTF = (r'{\rtf1\ansi\deff0{\fonttbl{\f0 Times New Roman;}{\f1 Arial;}{\f2 Courier New;}}'
                   r'\pard\f0\fs48 Times New Roman: Hamburgefonstiv\par'
                   r'\pard\f1\fs48 Arial: Hamburgefonstiv\par'
                   r'\pard\f2\fs48 Courier New: Hamburgefonstiv\par}')


def named_faces_document(build, folder):
    """The document of NAMED_FACES_RTF, imported by the build's own RTF reader."""
    rtf = os.path.join(folder, 'named-faces.rtf')
    document = os.path.join(folder, 'named-faces.tarsin')
    with open(rtf, 'w', encoding='ascii') as out:
        out.write(NAMED_FACES_RTF)
    run([os.path.join(build, 'exchange-programs', 'tarsin-rtf-import'), rtf, document])
    return document


def check_installed_resources(prefix, build):
    """What the programs read at run time is installed beside them, the same
    files as the build tree's."""
    built = os.path.join(build, 'resources')
    installed = os.path.join(prefix, 'share', 'tarsin')
    problems = []
    for folder, _, names in os.walk(built):
        for name in names:
            relative = os.path.relpath(os.path.join(folder, name), built)
            copy = os.path.join(installed, relative)
            if not os.path.isfile(copy):
                problems.append(f'the install lacks share/tarsin/{relative}')
            elif open(copy, 'rb').read() != open(os.path.join(folder, name), 'rb').read():
                problems.append(f'share/tarsin/{relative} differs from the build tree\'s')
    if not os.path.isdir(built) or not os.listdir(built):
        problems.append('the build tree has no resources to install')
    return problems


def check_build_tree_untouched(prefix, env, build, document, folder):
    """The installed programs, run on a document, open nothing of the build
    tree they were built in (strace lists every file they open or look at)."""
    if not shutil.which('strace'):
        return ['strace is not installed, so the files the installed programs open cannot be listed']
    problems = []
    runs = {'tarsin-thumbnail': ['-s', '256', document, os.path.join(folder, 'traced.png')],
            'tarsin-preview': [document, os.path.join(folder, 'traced.pdf')]}
    build_root = os.path.realpath(build) + os.sep
    # Leak checking does not work under ptrace; the other runs check leaks.
    run_env = dict(env, ASAN_OPTIONS='detect_leaks=0')
    for program, arguments in runs.items():
        trace = os.path.join(folder, program + '.trace')
        done = subprocess.run(['strace', '-f', '-qq', '-o', trace, '-e', 'trace=%file',
                               os.path.join(prefix, 'bin', program)] + arguments,
                              env=run_env, capture_output=True, text=True, timeout=120)
        if done.returncode != 0:
            problems.append(f'the traced {program} run failed ({done.returncode}): {done.stderr.strip()!r}')
            continue
        with open(trace, encoding='utf-8', errors='replace') as lines:
            touched = [line.strip() for line in lines if build_root in line]
        if touched:
            problems.append(f'the installed {program} looked in the build tree: {touched[0]}')
    return problems


def main(argv):
    if len(argv) != 4:
        print(__doc__)
        return 2
    cmake, build, sample = argv[1:]
    problems = []
    with tempfile.TemporaryDirectory(prefix='tarsin-desktop-') as folder:
        prefix = os.path.join(folder, 'prefix')
        home = os.path.join(folder, 'home')
        files = os.path.join(folder, 'files')
        os.makedirs(home)
        os.makedirs(files)
        install(cmake, build, prefix)
        run(['update-mime-database', os.path.join(prefix, 'share/mime')])
        env = desktop_environment(prefix, home)
        for path, expected in files_to_type(files, sample).items():
            for tool, named in named_types(path, env).items():
                if named != expected:
                    problems.append(f'{tool} names {os.path.basename(path)} {named!r}, not {expected!r}')
        problems += check_thumbnailer(prefix)
        problems += check_application_entry(prefix, env)
        problems += check_installed_thumbnailer_run(prefix, env, sample, files)
        problems += check_sandboxed_thumbnailer_run(prefix, env, sample, files)
        problems += check_installed_resources(prefix, build)
        named = named_faces_document(build, folder)
        problems += check_build_tree_untouched(prefix, env, build, named, files)
        named_folder = os.path.join(folder, 'named-faces')
        os.makedirs(named_folder)
        problems += check_sandboxed_thumbnailer_run(prefix, env, named, named_folder)
    for problem in problems:
        print(problem)
    print(f'{len(problems)} problems' if problems else 'the desktop names our documents')
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
