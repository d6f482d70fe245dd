# Unity builds (CMAKE_UNITY_BUILD=ON, which scripts/test passes to its trees):
# each target's files are compiled in batches, one compile per batch, so the
# headers every file reads are parsed and instrumented once per batch instead
# of once per file.  Files with compile flags of their own are left out by
# CMake; the files below are left out because they define, at file scope,
# names another file of their target defines too (scripts/unityclashes lists
# them), or, in the libraries both programs share, call into one program's
# own libraries: batched, they would come into the other program's link with
# the files it needs, their calls unresolved.
# Under the sanitizers every inline function a batch uses is compiled and
# instrumented once per batch: batches of 64 took a tenth less processor time
# than of 16.  g++'s -O2 of the release check took more with larger batches.
if(CMAKE_UNITY_BUILD AND NOT DEFINED CMAKE_UNITY_BUILD_BATCH_SIZE)
    if(PIGSKIN_SANITIZE)
        set(CMAKE_UNITY_BUILD_BATCH_SIZE 64)
    else()
        set(CMAKE_UNITY_BUILD_BATCH_SIZE 16)
    endif()
endif()
# g++ warns of a type of a file's anonymous namespace used in its structures
# when the file is included (meant for headers): in a batch every file is.
if(CMAKE_UNITY_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options(-Wno-subobject-linkage)
endif()

set(PIGSKIN_UNITY_SKIP
    src/graphics/snapshot.cpp src/raster/glidesnap.cpp
    src/devdata/animbank_writer.cpp src/devdata/demoaudibles.cpp src/devdata/demofield.cpp
    src/devdata/demofrontend.cpp src/devdata/demokick.cpp src/devdata/demopictures.cpp src/devdata/demosprites.cpp
    src/devdata/demotour.cpp src/devdata/demotree.cpp src/devdata/playbook_writer.cpp
    src/devdata/savedgame_writer.cpp src/devdata/softmodel_writer.cpp src/devdata/sprite_writer.cpp
    src/devdata/swfigure_writer.cpp src/frontend/awards_screen.cpp src/frontend/createplayer.cpp
    src/frontend/ctrlconfig.cpp src/frontend/ctrlselect.cpp src/frontend/customseason.cpp
    src/frontend/detailshared.cpp src/frontend/fantdraft.cpp src/frontend/fantmenu.cpp src/frontend/fantweek.cpp
    src/frontend/fescreenpics.cpp src/frontend/files.cpp src/frontend/fo_delete.cpp src/frontend/fo_list.cpp
    src/frontend/fo_rules.cpp src/frontend/frontoffice.cpp src/frontend/gamelist.cpp src/frontend/gamelist_model.cpp
    src/frontend/gametable.cpp src/frontend/injuryreport_screen.cpp src/frontend/list.cpp src/frontend/mainmenu.cpp
    src/frontend/menuctl.cpp src/frontend/playofftree.cpp src/frontend/popup.cpp src/frontend/profile_edit.cpp
    src/frontend/profile_files.cpp src/frontend/profile_options.cpp src/frontend/quitbox.cpp
    src/frontend/records_screen.cpp src/frontend/release.cpp src/frontend/reorder.cpp src/frontend/sign.cpp
    src/frontend/standings_screen.cpp src/frontend/statscreen_model.cpp src/frontend/statscreen_screen.cpp
    src/frontend/statscreen_table.cpp src/frontend/statsmenu_screen.cpp src/frontend/teamrankings_screen.cpp
    src/frontend/teamschedule.cpp src/frontend/teamselect.cpp src/frontend/teamstats_screen.cpp
    src/frontend/textentry.cpp src/frontend/tour_menu.cpp src/frontend/tour_setup.cpp src/frontend/tourtree.cpp
    src/frontend/trade.cpp src/frontend/vsrecords_screen.cpp src/frontend/week.cpp src/game/clock.cpp
    src/game/cointoss.cpp src/game/drive_summary.cpp src/game/drive_text.cpp src/game/endplay.cpp
    src/game/gamesettings.cpp src/game/gamestats_screen.cpp src/game/halftime.cpp src/game/infobox.cpp
    src/game/injury_camera.cpp src/game/injury_note.cpp src/game/injury_season.cpp src/game/intro.cpp
    src/game/lineup_assign.cpp src/game/lineup_depth.cpp src/game/officials.cpp src/game/officials_marks.cpp
    src/game/pause.cpp src/game/pausepoll.cpp src/game/penalty.cpp src/game/penalty_enforce.cpp
    src/game/penalty_interference.cpp src/game/penalty_panel.cpp src/game/playbyplay.cpp
    src/game/playbyplay_events.cpp src/game/postplay.cpp src/game/presnap.cpp src/game/presnap_calls.cpp
    src/game/presnap_controls.cpp src/game/pstat_drive.cpp src/game/pstat_walk.cpp src/game/recap.cpp
    src/game/replay_controls.cpp src/game/replay_playback.cpp src/game/replay_scene.cpp src/game/resolve.cpp
    src/game/savedgame.cpp src/game/scoreboard.cpp src/game/scoringsummary.cpp src/game/sequence.cpp
    src/game/start.cpp src/game/statsscreen.cpp src/game/subs_depth.cpp src/game/subs_formation.cpp
    src/game/subs_ops.cpp src/game/subs_screen.cpp src/game/timeouts.cpp src/host/ddraw.cpp src/host/framesink.cpp
    src/host/hostfs_path.cpp src/host/inputmachine.cpp src/host/sdl/sdl_events.cpp src/host/sdl/sdl_keys.cpp
    src/host/sdl/sdl_mouse.cpp src/host/sdl/sdl_pads.cpp src/host/sdl/sdl_video.cpp src/host/settings.cpp
    src/host/sounddrv.cpp src/host/video.cpp src/host/window.cpp src/input/device.cpp src/league/draftlists.cpp
    src/league/rostermoves.cpp src/league/seasongame.cpp src/league/seasonuser.cpp src/league/statgame.cpp
    src/league/statlookup.cpp src/league/tour.cpp src/onfield/actframe.cpp src/onfield/actor.cpp
    src/onfield/asgnafter.cpp src/onfield/asgnbasic.cpp src/onfield/asgnblock.cpp src/onfield/asgntouchdown.cpp
    src/onfield/asgnwindows.cpp src/onfield/ball.cpp src/onfield/balltouch.cpp src/onfield/block.cpp
    src/onfield/blockresolve.cpp src/onfield/cammodes.cpp src/onfield/carrier.cpp src/onfield/carriermoves.cpp
    src/onfield/carry.cpp src/onfield/coll.cpp src/onfield/coverplan.cpp src/onfield/fatigue.cpp
    src/onfield/geometry.cpp src/onfield/kicks.cpp src/onfield/launch.cpp src/onfield/launchkick.cpp
    src/onfield/lineup.cpp src/onfield/locomotion.cpp src/onfield/mancover.cpp src/onfield/markers.cpp
    src/onfield/motionstep.cpp src/onfield/officials_rows.cpp src/onfield/passer.cpp src/onfield/pursuit.cpp
    src/onfield/receiver.cpp src/onfield/rush.cpp src/onfield/steerwalk.cpp src/onfield/tackle.cpp
    src/onfield/usercheck.cpp src/onfield/useronebutton.cpp src/onfield/userswitch.cpp src/onfield/zones.cpp
    src/platform/app/hw/loadmatchup.cpp src/platform/app/hw/loadscreen.cpp src/platform/app/sw/loadmatchup.cpp
    src/platform/discfind.cpp src/platform/pool.cpp src/platform/systask.cpp src/platform/tick.cpp
    src/plays/audible_screen.cpp src/plays/diagram.cpp src/plays/edit_build.cpp src/plays/edit_panel.cpp
    src/plays/editor_menu.cpp src/plays/pbed_view.cpp src/plays/pcall_input.cpp src/plays/pcall_text.cpp
    src/plays/playbook_check.cpp src/plays/practice_control.cpp src/plays/practice_pause.cpp
    src/plays/practice_rate.cpp src/plays/practice_setup.cpp src/plays/profile_apply.cpp src/plays/profile_book.cpp
    src/plays/slot_screen.cpp src/raster/trifill.cpp src/softbuild/fieldmarks.cpp src/softbuild/figdraw.cpp
    src/softbuild/modeldraw.cpp src/softbuild/modelload.cpp src/softbuild/unirender.cpp src/softbuild/weather.cpp
    src/sound/mixers.cpp src/sound/pcmsource.cpp src/sound/sndchan.cpp src/sound/sndchanstart.cpp
    src/sound/sndextra.cpp src/sound/sndvoice.cpp src/sound/speechclip.cpp
    tests/devdata/controllerscreens_run_test.cpp tests/devdata/crash_run_test.cpp
    tests/devdata/missingarchive_test.cpp tests/devdata/replay_run_test.cpp
    tests/frontend/headless_controls_test.cpp tests/frontend/popup_test.cpp tests/frontend/screen_test.cpp
    tests/frontend/textentry_test.cpp tests/frontend/titles_test.cpp tests/frontend/toolkit_test.cpp
    tests/frontend/tourtree_test.cpp tests/game/drive_run_test.cpp tests/game/drive_test.cpp
    tests/game/entry_test.cpp tests/game/injury_test.cpp tests/game/kickoff_entry_test.cpp
    tests/game/lineup_pictures_test.cpp tests/game/officials_test.cpp tests/game/pause_run_test.cpp
    tests/game/penalty_test.cpp tests/game/profile_game_test.cpp tests/game/replay_view_test.cpp
    tests/game/rulesgame_test.cpp tests/game/sequence_test.cpp tests/game/statsscreens_test.cpp
    tests/game/subs_run_test.cpp tests/game/subs_test.cpp tests/graphics/ordertable_test.cpp
    tests/graphics/packet_draw_test.cpp tests/graphics/prm_test.cpp tests/graphics/render_batch_test.cpp
    tests/graphics/render_clip_test.cpp tests/graphics/render_device_test.cpp tests/graphics/render_state_test.cpp
    tests/host/settings_test.cpp tests/host/video_audio_test.cpp tests/host/video_run_test.cpp
    tests/host/video_test.cpp tests/host/window_test.cpp tests/league/fantasy_league_test.cpp
    tests/onfield/phys_test.cpp tests/onfield/playcall_test.cpp tests/onfield/series_test.cpp
    tests/platform/fileop_test.cpp tests/platform/gamemain_test.cpp tests/raster/fillgolden_test.cpp
    tests/raster/filloracle_test.cpp tests/raster/oracle_test.cpp tests/scene/ball_golden_test.cpp
    tests/scene/field_golden_test.cpp tests/scene/figure_golden_test.cpp tests/scene/frame_dump_test.cpp
    tests/scene/matrix_test.cpp tests/scene/pair_test.cpp tests/scene/scene_golden_test.cpp
    tests/scene/sceneobj_test.cpp tests/scene/stadium_golden_test.cpp tests/scene/uniform_golden_test.cpp
    tests/scene/uniform_test.cpp tests/scene/view_test.cpp tests/softbuild/blit_test.cpp
    tests/softbuild/blitgolden_test.cpp tests/softbuild/dispatch_test.cpp tests/softbuild/figsprite_test.cpp
    tests/softbuild/fill_test.cpp tests/softbuild/gamestart_test.cpp tests/softbuild/model_test.cpp
    tests/softbuild/otable_test.cpp tests/softbuild/pointer_test.cpp tests/softbuild/prmbox_test.cpp
    tests/softbuild/scene_likeness_test.cpp tests/softbuild/scene_players_test.cpp
    tests/softbuild/scene_rig_test.cpp tests/softbuild/sceneflat_test.cpp tests/softbuild/spansetup_test.cpp
    tests/softbuild/text_test.cpp tests/softbuild/twoend_test.cpp tests/softbuild/unidraw_test.cpp tests/softbuild/unidrawfigure_test.cpp
    tests/softbuild/weather_test.cpp tests/sound/engine_pan_test.cpp tests/sound/music_wav_test.cpp
    tests/support/scene_rig.cpp tests/wholeprogram/audibles_game_test.cpp
    tests/wholeprogram/custom_playbook_test.cpp tests/wholeprogram/demogame_test.cpp
    tests/wholeprogram/editor_practicemenu_test.cpp tests/wholeprogram/fantasy_run_test.cpp
    tests/wholeprogram/frontend_sound_test.cpp tests/wholeprogram/frontoffice_run_test.cpp
    tests/wholeprogram/humanside_test.cpp tests/wholeprogram/overlays_run_test.cpp
    tests/wholeprogram/pause_menu_test.cpp tests/wholeprogram/playcall_pick_test.cpp
    tests/wholeprogram/playcall_run_test.cpp tests/wholeprogram/profile_entry_test.cpp
    tests/wholeprogram/season_run_test.cpp tests/wholeprogram/softfrontend_run_test.cpp
    tests/wholeprogram/softgame_run_test.cpp tests/wholeprogram/softmatchup_run_test.cpp
    tests/wholeprogram/softprogram_run_test.cpp tests/wholeprogram/tournament_run_test.cpp)
list(TRANSFORM PIGSKIN_UNITY_SKIP PREPEND ${CMAKE_SOURCE_DIR}/)
if(PIGSKIN_UNITY_SKIP)
    set_property(SOURCE ${PIGSKIN_UNITY_SKIP} PROPERTY SKIP_UNITY_BUILD_INCLUSION ON)
endif()

# Files of the list above that compile with each other, batched in groups of
# their own (cmake/unitygroups.cmake, written by scripts/unityclashes
# --groups): each group is one more compile of its library, instead of one a
# file.  A library with groups is built in UNITY_BUILD_MODE GROUP, its other
# files numbered in batches of the same size as before by
# pigskin_unity_groups.
include(${CMAKE_SOURCE_DIR}/cmake/unitygroups.cmake)
set(PIGSKIN_GROUPED_SOURCES "")
set(group 0)
foreach(item IN LISTS PIGSKIN_UNITY_GROUPS)
    if(item STREQUAL "GROUP")
        math(EXPR group "${group} + 1")
    else()
        set(src ${CMAKE_SOURCE_DIR}/${item})
        set_source_files_properties(${src} PROPERTIES SKIP_UNITY_BUILD_INCLUSION OFF UNITY_GROUP g${group})
        list(APPEND PIGSKIN_GROUPED_SOURCES ${src})
    endif()
endforeach()
function(pigskin_unity_groups target)
    get_target_property(sources ${target} SOURCES)
    set(grouped FALSE)
    foreach(src IN LISTS sources)
        if(src IN_LIST PIGSKIN_GROUPED_SOURCES)
            set(grouped TRUE)
        endif()
    endforeach()
    if(NOT grouped)
        return()
    endif()
    set_target_properties(${target} PROPERTIES UNITY_BUILD_MODE GROUP)
    set(count 0)
    foreach(src IN LISTS sources)
        get_source_file_property(skip ${src} SKIP_UNITY_BUILD_INCLUSION)
        get_source_file_property(options ${src} COMPILE_OPTIONS)
        get_source_file_property(definitions ${src} COMPILE_DEFINITIONS)
        if(NOT skip AND NOT options AND NOT definitions AND NOT src IN_LIST PIGSKIN_GROUPED_SOURCES)
            math(EXPR batch "${count} / ${CMAKE_UNITY_BUILD_BATCH_SIZE}")
            set_source_files_properties(${src} PROPERTIES UNITY_GROUP ${batch})
            math(EXPR count "${count} + 1")
        endif()
    endforeach()
endfunction()

# A test program whose cases must run in the order of its files (its shares of
# cases were checked in that order: GoogleTest gives each share every n-th case
# in the order the files register them) is batched in that order, by batch
# files of our own (CMake links its own batches in an order of its choosing):
# runs of files next to each other, and each file of the list above alone where
# it stands.  The batch files are the target's sources, in order; the files
# they include stay in the target as headers.
function(pigskin_unity_inorder target)
    get_target_property(sources ${target} SOURCES)
    set(folder ${CMAKE_CURRENT_BINARY_DIR}/inorder/${target})
    set(batches "")
    set(text "")
    set(count 0)
    foreach(src IN LISTS sources ITEMS END)
        get_filename_component(path "${src}" ABSOLUTE)
        # A file of the list, a full batch or the end closes the batch.
        if(count GREATER 0 AND (src STREQUAL "END" OR path IN_LIST PIGSKIN_UNITY_SKIP
                                OR count EQUAL CMAKE_UNITY_BUILD_BATCH_SIZE))
            list(LENGTH batches number)
            string(LENGTH "${number}" digits)
            math(EXPR padding "3 - ${digits}")
            string(SUBSTRING "000" 0 ${padding} zeros) # so that the names sort as the batches
            set(batch ${folder}/batch_${zeros}${number}.cpp)
            file(CONFIGURE OUTPUT ${batch} CONTENT "${text}")
            list(APPEND batches ${batch})
            set(text "")
            set(count 0)
        endif()
        if(src STREQUAL "END")
            break()
        endif()
        string(APPEND text "#include \"${path}\"\n")
        math(EXPR count "${count} + 1")
        if(path IN_LIST PIGSKIN_UNITY_SKIP)
            set(count ${CMAKE_UNITY_BUILD_BATCH_SIZE}) # a batch of its own
        endif()
    endforeach()
    set_source_files_properties(${sources} PROPERTIES HEADER_FILE_ONLY ON)
    target_sources(${target} PRIVATE ${batches})
    set_target_properties(${target} PROPERTIES UNITY_BUILD OFF)
endfunction()
